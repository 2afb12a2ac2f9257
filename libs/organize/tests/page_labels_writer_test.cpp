#include "organize/page_labels_writer.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "fixtures.h"

namespace {

using namespace kv;
using namespace kv::organize;

// The label tree as "start:style:prefix:first" items.
std::string labels(const cos::Document& doc) {
    auto ranges = read_page_labels(doc);
    if (!ranges) return "error: " + ranges.error().message();
    std::string out;
    for (const LabelRange& r : *ranges) {
        if (!out.empty()) out += " ";
        out += std::to_string(r.start) + ":" + std::to_string(static_cast<int>(r.style)) + ":" +
               r.prefix + ":" + std::to_string(r.first);
    }
    return out;
}

TEST(SetPageLabels, WritesTheRunAndContinuesTheRest) {
    auto doc = test::load_text(test::numbered_pages(6));
    ASSERT_TRUE(set_page_labels(doc, 0, 2, LabelStyle::LowerRoman, "", 1));
    EXPECT_EQ(labels(doc), "0:2::1 3:0::4");
    // A run that only continues its neighbours is not written twice.
    ASSERT_TRUE(set_page_labels(doc, 4, 4, LabelStyle::Decimal, "", 5));
    EXPECT_EQ(labels(doc), "0:2::1 3:0::4");
    ASSERT_TRUE(set_page_labels(doc, 4, 5, LabelStyle::UpperLetters, "A-", 0));
    EXPECT_EQ(labels(doc), "0:2::1 3:0::4 4:3:A-:1");
    ASSERT_TRUE(set_page_labels(doc, 0, 5, LabelStyle::Decimal, "", 1));
    const cos::Dictionary& catalog = *doc.get_object(doc.trailer_root()->number)->dict_of();
    EXPECT_FALSE(catalog.contains_key("PageLabels"));
    EXPECT_EQ(test::qpdf_problems(test::save_to(doc, "labels")), "");
}

TEST(SetPageLabels, RefusesBadRequestsWithoutWriting) {
    auto doc = test::load_text(test::numbered_pages(3));
    struct Case {
        const char* name;
        std::uint64_t first, last;
        LabelStyle style;
        std::string prefix;
        std::uint32_t number;
        const char* message;
    };
    const std::string long_prefix(1025, 'x');
    const Case cases[] = {
        {"last past end", 0, 3, LabelStyle::Decimal, "", 1, "page 4 does not exist"},
        {"first after last", 2, 1, LabelStyle::Decimal, "", 1, "page 3 does not exist"},
        {"long prefix", 0, 0, LabelStyle::None, long_prefix, 1,
         "Page labels could not be processed: a prefix exceeds 1024 UTF-8 bytes"},
        {"full prefix with a number", 0, 0, LabelStyle::Decimal, std::string(1024, 'x'), 1,
         "Page labels could not be processed: a label exceeds 1024 UTF-8 bytes"},
        {"letters too long", 0, 2, LabelStyle::LowerLetters, std::string(1000, 'x'), 26 * 24 + 1,
         "Page labels could not be processed: a label exceeds 1024 UTF-8 bytes"},
        {"numbers overflow", 0, 2, LabelStyle::Decimal, "", 4294967295u,
         "Page labels could not be processed: a page number overflows"},
    };
    for (const Case& c : cases) {
        auto result = set_page_labels(doc, c.first, c.last, c.style, c.prefix, c.number);
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error().message(), c.message) << c.name;
    }
    EXPECT_TRUE(set_page_labels(doc, 0, 0, LabelStyle::None, std::string(1024, 'x'), 1));
    EXPECT_EQ(labels(doc), "0:5:" + std::string(1024, 'x') + ":1 1:0::2");
}

TEST(SetPageLabels, AnUnreadableTreeIsNotOverwritten) {
    auto doc = organize_test::load_objects(
        R"(1 0 obj << /Type /Catalog /Pages 2 0 R /PageLabels 4 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >> endobj
4 0 obj << /Kids [5 0 R] >> endobj
5 0 obj << /Kids [4 0 R] >> endobj
)");
    auto result = set_page_labels(doc, 0, 0, LabelStyle::Decimal, "p", 1);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message(),
              "Page labels could not be processed: the number tree repeats a node or contains a "
              "cycle");
    EXPECT_TRUE(doc.edited_objects().empty());
}

TEST(SetPageLabels, LaterRangesStayAndThoseBeyondTheEndGo) {
    const auto labelled = [] {
        return test::load_text(test::numbered_pages(
            4, "/PageLabels << /Nums [0 << /S /D >> 2 << /S /R >> 9 << /S /a >>] >>"));
    };
    auto doc = labelled();
    ASSERT_TRUE(set_page_labels(doc, 0, 0, LabelStyle::Decimal, "x", 1));
    EXPECT_EQ(labels(doc), "0:0:x:1 1:0::2 2:1::1 9:4::1");
    doc = labelled();
    ASSERT_TRUE(set_page_labels(doc, 1, 3, LabelStyle::LowerRoman, "", 1));
    EXPECT_EQ(labels(doc), "0:0::1 1:2::1");
}

}  // namespace
