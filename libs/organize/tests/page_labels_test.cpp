#include "organize/page_labels.h"

#include <gtest/gtest.h>

#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

// A document whose catalog's /PageLabels is `tree`, with `objects` added.
tl::expected<std::vector<LabelRange>, OrganizeError> read(const std::string& tree,
                                                          const std::string& objects = "") {
    const auto doc = test::load_text(test::numbered_pages(1, "/PageLabels " + tree, objects));
    return read_page_labels(doc);
}

std::string failure(const tl::expected<std::vector<LabelRange>, OrganizeError>& result) {
    return result ? "" : result.error().message();
}

TEST(PageLabels, ReadsRangesAndSkipsWhatIsMalformed) {
    EXPECT_EQ(read("<< /Nums [0 << /S /D >> 5 << /S /r /P (A-) /St 3 >>] >>").value(),
              (std::vector<LabelRange>{{"", 0, 1, LabelStyle::Decimal},
                                       {"A-", 5, 3, LabelStyle::LowerRoman}}));
    // Keys -1 and 2.5 are skipped, 4.0 counts; St 0 and 2.5 give 1; an odd
    // last element is ignored; S as a string or an unknown name gives None.
    EXPECT_EQ(
        read("<< /Nums [-1 << >> 2.5 << >> 4.0 << /St 0 /S (D) >> 6 << /St 2.5 /S /Q >> 9] >>")
            .value(),
        (std::vector<LabelRange>{{"", 4, 1, LabelStyle::None}, {"", 6, 1, LabelStyle::None}}));
    EXPECT_EQ(read("<< /Nums [0 << /St 4294967296 >>] >>").value().front().first, 4294967295u);
}

TEST(PageLabels, FailsAtItsLimits) {
    const std::string prefix_2050(2050, 'x');
    EXPECT_EQ(failure(read("<< /Nums [0 << /P (" + prefix_2050 + ") >>] >>")),
              "Page labels could not be processed: a decoded prefix exceeds 1024 UTF-8 bytes");
    EXPECT_EQ(failure(read("<< /Nums [0 << /P (" + prefix_2050 + "x) >>] >>")),
              "Page labels could not be processed: a raw prefix exceeds 2050 bytes");
    EXPECT_EQ(
        failure(read("<< /Nums [0 << /S /D /St 4294967296 >>] >>")),
        "Page labels could not be processed: a first number exceeds the supported integer range");
    EXPECT_EQ(
        failure(
            read("90 0 R",
                 "90 0 obj << /Kids [91 0 R] >> endobj\n91 0 obj << /Kids [90 0 R] >> endobj\n")),
        "Page labels could not be processed: the number tree repeats a node or contains a cycle");
    // A chain of 33 nested kids goes one level too deep.
    std::string objects;
    for (int i = 100; i < 134; ++i)
        objects +=
            std::to_string(i) + " 0 obj << /Kids [" + std::to_string(i + 1) + " 0 R] >> endobj\n";
    EXPECT_EQ(failure(read("100 0 R", objects)),
              "Page labels could not be processed: the number tree is too deep");
}

TEST(PageLabels, NumbersAndTexts) {
    const std::vector<LabelRange> ranges{{"", 0, 1, LabelStyle::Decimal},
                                         {"", 10, 1, LabelStyle::LowerRoman}};
    EXPECT_EQ(label_range_at(ranges, 9).start, 0u);
    EXPECT_EQ(label_range_at(ranges, 10).start, 10u);
    EXPECT_EQ(label_range_at({}, 3), LabelRange{});
    EXPECT_EQ(label_number_in_range({"", 10, 1, LabelStyle::Decimal}, 12).value(), 3u);
    EXPECT_EQ(
        label_number_in_range({"", 10, 4294967295u, LabelStyle::Decimal}, 11).error().message(),
        "Page labels could not be processed: a page number overflows");
    const struct {
        LabelStyle style;
        std::uint32_t number;
        const char* text;
    } cases[] = {
        {LabelStyle::Decimal, 0, "0"},
        {LabelStyle::LowerLetters, 1, "a"},
        {LabelStyle::LowerLetters, 27, "aa"},
        {LabelStyle::LowerLetters, 53, "aaa"},
        {LabelStyle::LowerLetters, 0, "a"},
        {LabelStyle::UpperRoman, 1990, "MCMXC"},
        {LabelStyle::LowerRoman, 4, "iv"},
        {LabelStyle::LowerRoman, 0, ""},
        {LabelStyle::None, 7, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(label_number_text(c.style, c.number, 1024).value(), c.text);
    EXPECT_EQ(label_number_text(LabelStyle::LowerLetters, 26624, 1024).value().size(), 1024u);
    EXPECT_FALSE(label_number_text(LabelStyle::LowerLetters, 26625, 1024));
    EXPECT_EQ(label_number_or_decimal(LabelStyle::LowerLetters, 30000), "30000");
}

}  // namespace
}  // namespace kv::organize
