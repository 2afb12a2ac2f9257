// Page operations and combining on real files, checked by what other PDF
// tools read back from the saved result.
#include <gtest/gtest.h>

#include <sstream>

#include "organize/combine_builder.h"
#include "organize/page_operations.h"
#include "organize/pages.h"
#include "organize/tests/fixtures.h"

namespace kv::organize {
namespace {

const char* const kOutlinedFiles[] = {
    "verapdf-corpus/PDF_UA-1/7.18 Annotations/7.18.3 Tab order/7.18.3-t01-fail-b.pdf",
    "verapdf-corpus/PDF_UA-1/7.18 Annotations/7.18.3 Tab order/7-18.3-t01-pass-a.pdf",
    "verapdf-corpus/PDF_UA-1/7.20 XObjects/7.20-t02-fail-a.pdf",
    "verapdf-corpus/PDF_A-4/6.6 Action/6.6.1 General/veraPDF test suite 6-6-1-t02-pass-a.pdf",
    "verapdf-corpus/PDF_A-2b/6.5 Action/6.5.1 General/veraPDF test suite 6-5-1-t02-pass-a.pdf",
    "verapdf-corpus/PDF_A-1b/6.6 Actions/6.6.1 General/veraPDF test suite 6-6-1-t02-pass-a.pdf",
    "verapdf-corpus/PDF_A-2b/6.1 File structure/6.1.13 Implementation limits/veraPDF test suite "
    "6-1-13-t09-fail-a.pdf",
};

std::filesystem::path testdata(const char* relative) {
    return std::filesystem::path(KV_TESTDATA_DIR) / relative;
}

// The page each bookmark opens (0 for none), as mutool reads the outline.
std::vector<int> bookmark_pages(const std::filesystem::path& path) {
    const std::string outline = testsupport::command_output(
        "mutool show " + testsupport::shell_quote(path.string()) + " outline 2>/dev/null");
    std::vector<int> pages;
    std::istringstream lines(outline);
    for (std::string line; std::getline(lines, line);) {
        const auto at = line.find("#page=");
        pages.push_back(at == std::string::npos ? 0 : std::atoi(line.c_str() + at + 6));
    }
    return pages;
}

TEST(RealFiles, CombineThenDeleteEveryOtherPage) {
    if (!std::filesystem::exists(testdata(kOutlinedFiles[0]))) GTEST_SKIP() << "no test data";
    CombineBuilder builder(cos::Document::create(), false);
    std::size_t total = 0;
    for (const char* file : kOutlinedFiles) {
        auto source = test::load_file(testdata(file));
        ASSERT_TRUE(source) << file;
        total += collect_pages(*source).value().size();
        ASSERT_TRUE(append_document_pages(builder, file, *source, std::nullopt)) << file;
    }
    auto combined = combine_documents(std::move(builder));
    ASSERT_TRUE(combined);
    const auto whole = test::save_to(*combined, "combined");
    EXPECT_EQ(test::qpdf_problems(whole), "");
    EXPECT_EQ(test::qpdf_page_count(whole), total);
    const auto texts = test::page_texts(whole);
    const auto before = bookmark_pages(whole);
    // One bookmark per file, each over the file's own bookmarks.
    EXPECT_GT(before.size(), std::size(kOutlinedFiles));
    for (int page : before) EXPECT_LE(page, static_cast<int>(total));

    std::vector<std::uint64_t> odd;
    for (std::uint64_t i = 1; i < total; i += 2) odd.push_back(i);
    ASSERT_TRUE(delete_pages(*combined, odd));
    const auto halved = test::save_to(*combined, "halved");
    EXPECT_EQ(test::qpdf_problems(halved), "");
    const std::size_t left = (total + 1) / 2;
    EXPECT_EQ(test::qpdf_page_count(halved), left);
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < texts.size(); i += 2) expected.push_back(texts[i]);
    EXPECT_EQ(test::page_texts(halved), expected);
    // Every bookmark that still has a target opens an existing page: the one
    // it opened before, now at half its index. (A named action to the last
    // page still opens the last page.)
    const auto after = bookmark_pages(halved);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == static_cast<int>(total) && after[i] == static_cast<int>(left)) continue;
        if (before[i] == 0 || before[i] % 2 == 0) {
            EXPECT_EQ(after[i], 0) << i;
        } else {
            EXPECT_EQ(after[i], (before[i] + 1) / 2) << i;
        }
    }
}

}  // namespace
}  // namespace kv::organize
