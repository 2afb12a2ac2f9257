// Argument handling of the combine, extract and split commands.

#include "cli/page_requests.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

struct Case {
    std::vector<std::string> args;
    std::string error;  // empty: accepted
};

template <typename Read>
void check_cases(Read read, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const auto request = read(Args(c.args));
        if (c.error.empty()) {
            EXPECT_TRUE(request) << ::testing::PrintToString(c.args) << ": " << request.error();
        } else {
            ASSERT_FALSE(request) << ::testing::PrintToString(c.args);
            EXPECT_EQ(request.error(), c.error) << ::testing::PrintToString(c.args);
        }
    }
}

TEST(PageRequests, CombineChecksOutBeforeTheInputCount) {
    check_cases(read_combine_request,
                {
                    {{"a.pdf"}, "combine: missing --out"},
                    {{"a.pdf", "b.pdf", "--out"}, "combine: missing --out"},
                    {{"a.pdf", "--out", "c.pdf"}, "combine: give at least two input files"},
                    {{"a.pdf", "b.pdf", "--pages", "1"}, "combine: unknown option --pages"},
                    {{"a.pdf", "b.pdf", "a.pdf", "--out", "a.pdf"}, ""},
                });
    const std::vector<std::string> args = {"a.pdf", "--out", "o.pdf", "b.pdf", "a.pdf"};
    const auto request = read_combine_request(args);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->inputs, (std::vector<std::string>{"a.pdf", "b.pdf", "a.pdf"}));
    EXPECT_EQ(request->out, "o.pdf");
}

TEST(PageRequests, ExtractOrderOfChecksAndPageLists) {
    check_cases(
        read_extract_request,
        {
            {{}, "extract: missing file"},
            {{"--pages", "1", "--out", "o.pdf"}, "extract: missing file"},
            {{"in.pdf", "--pages", "1"}, "extract: missing --out"},
            {{"in.pdf", "--pages", "1", "--out"}, "extract: missing --out"},
            {{"in.pdf", "--out", "o.pdf"}, "extract: missing --pages"},
            {{"in.pdf", "--out", "o.pdf", "--pages", "0"}, "bad page number \"0\""},
            {{"in.pdf", "--out", "o.pdf", "--pages", "1-3"}, "bad page number \"1-3\""},
            {{"in.pdf", "--out", "o.pdf", "--pages", "-1"}, "bad page number \"-1\""},
            {{"in.pdf", "--out", "o.pdf", "--pages", "1,,2"}, "bad page number \"\""},
            {{"in.pdf", "--out", "o.pdf", "--every", "2"}, "extract: unknown option --every"},
        });
    const std::vector<std::string> args = {"in.pdf", "extra.pdf", "--pages",    "3,1, 3 ,+2",
                                           "--out",  "o.pdf",     "--password", "pw"};
    const auto request = read_extract_request(args);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->input, "in.pdf");
    EXPECT_EQ(request->pages, (std::vector<std::uint64_t>{2, 0, 2, 1}));
    EXPECT_EQ(request->password, "pw");
}

TEST(PageRequests, SplitTakesExactlyOnePlan) {
    const std::string either = "split: give either --every N or --before PAGES";
    check_cases(read_split_request,
                {
                    {{}, "split: missing file"},
                    {{"in.pdf"}, either},
                    {{"in.pdf", "--every", "2", "--before", "3"}, either},
                    {{"in.pdf", "--every"}, either},
                    {{"in.pdf", "--before", "3", "--every"}, ""},
                    {{"in.pdf", "--every", " 2"}, "bad --every"},
                    {{"in.pdf", "--every", "2x"}, "bad --every"},
                    {{"in.pdf", "--every", ""}, "bad --every"},
                    {{"in.pdf", "--every", "-1"}, "bad --every"},
                    {{"in.pdf", "--every", "0"}, ""},
                    {{"in.pdf", "--before", "1,x"}, "bad page number \"x\""},
                    {{"in.pdf", "--pages", "1"}, "split: unknown option --pages"},
                });
    const std::vector<std::string> before = {"in.pdf", "--before", "7,3", "--out-dir", ""};
    const auto request = read_split_request(before);
    ASSERT_TRUE(request);
    ASSERT_TRUE(std::holds_alternative<SplitBefore>(request->plan));
    EXPECT_EQ(std::get<SplitBefore>(request->plan).pages, (std::vector<std::uint64_t>{6, 2}));
    EXPECT_EQ(request->out_dir, "");
    const std::vector<std::string> every = {"in.pdf", "--every", "+4", "--out-dir"};
    const auto every_request = read_split_request(every);
    ASSERT_TRUE(every_request);
    EXPECT_EQ(std::get<SplitEvery>(every_request->plan).pages, 4u);
    EXPECT_EQ(every_request->out_dir, ".");
}

TEST(PageRequests, PartNames) {
    EXPECT_EQ(split_part_name("in", 1, 1), "in-p1.pdf");
    EXPECT_EQ(split_part_name("in", 1, 3), "in-p1-3.pdf");
    EXPECT_EQ(split_part_name("scan.final", 10, 12), "scan.final-p10-12.pdf");
}

}  // namespace
}  // namespace cli
