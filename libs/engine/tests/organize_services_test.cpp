#include "engine/organize_services.h"

#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "organize/pages.h"
#include "organize/tests/fixtures.h"

namespace kv::engine {
namespace {

SharedBytes pages_pdf(int count, const std::string& catalog = "", const std::string& objects = "") {
    return testsupport::build_pdf(organize::test::numbered_pages(count, catalog, objects)).shared();
}

std::uint64_t count_of(const SharedBytes& bytes) {
    auto document = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    return document ? organize::page_count(*document).value_or(0) : 0;
}

TEST(OrganizeServices, SplitsEveryFourPagesAndBySize) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, pages_pdf(10));
    auto parts = split_into_parts(session, id, organize::SplitEvery{4});
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->size(), 3u);
    EXPECT_EQ(std::make_pair((*parts)[2].first_page, (*parts)[2].last_page),
              (std::pair<std::uint64_t, std::uint64_t>{9, 10}));
    EXPECT_EQ(count_of((*parts)[1].pdf_bytes), 4u);

    auto each = split_document_by_size(session, id, 0);
    ASSERT_TRUE(each);
    EXPECT_EQ(each->size(), 10u);
    auto whole = split_document_by_size(session, id, 1u << 30);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->size(), 1u);
    EXPECT_EQ(split_into_parts(session, 99, organize::SplitEvery{1}).error(),
              EngineError::no_such_document());

    auto extracted = extract_pages(session, id, {9, 0});
    ASSERT_TRUE(extracted);
    EXPECT_EQ(count_of(*extracted), 2u);
}

TEST(OrganizeServices, BookmarkTitlesTakeTheFirstTopLevelBookmarkOfEachPage) {
    DocumentSession session;
    const DocumentId id = test::open_ok(
        session,
        pages_pdf(3, "/Outlines 30 0 R", R"(30 0 obj << /First 31 0 R /Last 34 0 R >> endobj
31 0 obj << /Title (B) /Parent 30 0 R /Next 32 0 R /Dest [14 0 R /Fit] /First 35 0 R /Last 35 0 R >> endobj
32 0 obj << /Title (A) /Parent 30 0 R /Next 33 0 R /Dest [10 0 R /Fit] >> endobj
33 0 obj << /Title (C) /Parent 30 0 R /Next 34 0 R /Dest [14 0 R /Fit] >> endobj
34 0 obj << /Title (none) /Parent 30 0 R >> endobj
35 0 obj << /Title (nested) /Parent 31 0 R /Dest [12 0 R /Fit] >> endobj
)"));
    EXPECT_EQ(bookmark_titles_by_page(session, id),
              (std::vector<std::pair<std::uint64_t, std::string>>{{0, "A"}, {2, "B"}}));
    EXPECT_TRUE(bookmark_titles_by_page(session, 77).empty());
}

TEST(OrganizeServices, CombinesFilesWithRangesAndSharedSources) {
    DocumentSession session;
    const SharedBytes four = pages_pdf(4);
    const std::vector<CombineInput> inputs{
        {"a.pdf", four, std::string("2-3")},
        {"a.pdf", four, std::string(" 1, 4 ")},
        {"b.pdf", pages_pdf(2), std::string("   ")},
    };
    auto combined = combine_files(session, inputs, {7, 7, 8}, {}, false);
    ASSERT_TRUE(combined);
    EXPECT_EQ(count_of(*combined), 6u);

    auto bad_range = combine_files(session, {{"a.pdf", four, std::string("9")}}, {}, {}, false);
    ASSERT_FALSE(bad_range);
    EXPECT_EQ(bad_range.error().kind(), EngineError::Kind::PageRange);
    EXPECT_EQ(bad_range.error().text(), "a.pdf: there are no pages to print");

    const auto broken = std::make_shared<const std::vector<std::uint8_t>>(3, 'x');
    EXPECT_EQ(combine_files(session, {{"x.pdf", broken, {}}}, {}, {}, false).error().kind(),
              EngineError::Kind::CouldNotUse);
    const auto plans = check_files_to_combine({{"x.pdf", broken, {}}, {"a.pdf", four, {}}}, {});
    ASSERT_EQ(plans.size(), 2u);
    EXPECT_TRUE(plans[0].empty());
}

TEST(OrganizeServices, PageRangeText) {
    EXPECT_EQ(parse_page_range("1-2, 4-", 5).value(), (std::vector<std::uint64_t>{0, 1, 3, 4}));
    EXPECT_EQ(parse_page_range("-2", 5).value(), (std::vector<std::uint64_t>{0, 1}));
    EXPECT_FALSE(parse_page_range("x", 5));
    EXPECT_FALSE(parse_page_range("0", 5));
}

}  // namespace
}  // namespace kv::engine
