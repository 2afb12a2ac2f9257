#include "engine/edit_organize.h"

#include <gtest/gtest.h>

#include "engine/edit_executor.h"
#include "engine_fixture.h"
#include "organize/document_info.h"
#include "organize/outline_walker.h"
#include "organize/pages.h"

namespace kv::engine {
namespace {

cos::Document loaded() {
    auto document = cos::Document::load(test::three_pages(), std::nullopt, kSessionDecodeLimit);
    EXPECT_TRUE(document);
    return document ? std::move(*document) : cos::Document();
}

tl::expected<void, EngineError> run(cos::Document& document, const DocumentEdit& edit) {
    EditContext context;
    return execute_document_edit(document, edit, context);
}

TEST(OrganizeEdits, PagesFromAnotherFile) {
    cos::Document document = loaded();
    DocumentEdit insert;
    insert.kind = EditKind::InsertPagesFrom;
    insert.name = "other.pdf";
    insert.other_bytes = test::three_pages();
    insert.target = 1;
    ASSERT_TRUE(run(document, insert));
    EXPECT_EQ(organize::page_count(document).value(), 6u);

    DocumentEdit replace = insert;
    replace.kind = EditKind::ReplacePages;
    replace.pages = {0};
    replace.other_pages = std::vector<std::uint64_t>{1, 2};
    EXPECT_EQ(run(document, replace).error().message(), "2 pages can't replace 1");
    replace.other_bytes = std::make_shared<const std::vector<std::uint8_t>>(4, 'x');
    const auto refused = run(document, replace);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), EngineError::Kind::CouldNotUse);
}

TEST(OrganizeEdits, RefusalsAndProperties) {
    cos::Document document = loaded();
    DocumentEdit rotate;
    rotate.kind = EditKind::RotatePages;
    rotate.pages = {0};
    rotate.degrees = 45;
    EXPECT_EQ(run(document, rotate).error().message(), "rotation must be a multiple of 90 degrees");

    DocumentEdit view;
    view.kind = EditKind::SetInitialView;
    view.initial_view.layout = organize::OpeningLayout::TwoUp;
    ASSERT_TRUE(run(document, view));
    EXPECT_EQ(organize::read_viewer_preferences(document).layout, organize::OpeningLayout::TwoUp);

    DocumentEdit bookmark;
    bookmark.kind = EditKind::AddBookmark;
    bookmark.name = "Start";
    bookmark.pages = {2};
    ASSERT_TRUE(run(document, bookmark));
    bookmark.name = "";
    const auto empty = run(document, bookmark);
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().kind(), EngineError::Kind::Outline);
    EXPECT_EQ(empty.error().message(), "the title must not be empty");
    auto walker = organize::OutlineWalker::over_document(document, 8);
    EXPECT_TRUE(organize::next_outline_item(walker));
    EXPECT_FALSE(organize::next_outline_item(walker));
}

}  // namespace
}  // namespace kv::engine
