#include "desktop-ui/comments/comment_panel.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "annot/comment_list.h"
#include "cos/document.h"
#include "engine/comment_edit_data.h"
#include "inspect/inspect_structure.h"
#include "testsupport/files.h"

namespace desktop_ui::comments {
namespace {

kv::render::CommentEntry entry(std::string subtype, std::uint64_t page, std::uint64_t index,
                               std::optional<std::string> name = {},
                               std::optional<std::string> reply_to = {},
                               std::optional<std::string> state = {}) {
    kv::render::CommentEntry c;
    c.subtype = std::move(subtype);
    c.page = page;
    c.annotation_index = index;
    c.name = std::move(name);
    c.in_reply_to = std::move(reply_to);
    c.state = std::move(state);
    c.author = "Ann";
    return c;
}

TEST(CommentPanel, CardsByPageWithHeadersStatesAndReplies) {
    std::vector<kv::render::CommentEntry> comments{
        entry("Square", 2, 0, "b"),
        entry("Text", 0, 0, "a"),
        entry("Text", 0, 1, {}, "a"),              // a reply
        entry("Text", 0, 2, {}, "a", "Accepted"),  // review state record
        entry("Text", 0, 3, {}, "a", "Marked"),    // checkmark record
        entry("Text", 0, 4, {}, "a", "Rejected"),  // newer review state
        entry("Popup", 0, 5),
        entry("Ink", 0, 6, "c"),
    };
    comments[7].author = "Bo";
    const auto all = comment_panel_rows(comments, {});
    ASSERT_EQ(all.rows.size(), 5u);
    const auto& header = std::get<PageHeader>(all.rows[0]);
    EXPECT_EQ(header.page, 0u);
    EXPECT_EQ(header.count, 2u) << "the text and the drawing; replies and pop-ups do not count";
    const auto& card = std::get<CommentCard>(all.rows[1]);
    EXPECT_EQ(card.comment->annotation_index, 0u);
    EXPECT_EQ(card.review_state, "Rejected");
    EXPECT_TRUE(card.marked);
    ASSERT_EQ(card.replies.size(), 1u);
    EXPECT_EQ(card.replies[0]->annotation_index, 1u);
    EXPECT_EQ(std::get<PageHeader>(all.rows[3]).page, 2u);

    // Filtering one author out keeps the page's count in its header.
    CommentFilter filter;
    filter.excluded_authors = {"Ann"};
    const auto some = comment_panel_rows(comments, filter);
    ASSERT_EQ(some.rows.size(), 2u);
    EXPECT_EQ(std::get<PageHeader>(some.rows[0]).count, 2u);
    EXPECT_EQ(std::get<CommentCard>(some.rows[1]).comment->author, "Bo");
    filter.excluded_authors = {"Ann", "Bo"};
    EXPECT_TRUE(comment_panel_rows(comments, filter).none_match);
    EXPECT_TRUE(comment_panel_rows({}, {}).no_comments);
}

TEST(CommentPanel, EditsNameTheCommentByPageAndPosition) {
    const CommentKey key{3, 7};
    const auto del = delete_comment_edit(key);
    EXPECT_EQ(del.kind, kv::engine::EditKind::DeleteComment);
    EXPECT_EQ(del.annotation->page, 3u);
    EXPECT_EQ(del.annotation->comment, 7u);
    EXPECT_FALSE(reply_edit(key, "  \n ", "Ann"));
    const auto reply = reply_edit(key, "  ok  ", "Ann");
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->annotation->text, "ok");
    EXPECT_EQ(reply->annotation->author, "Ann");
    const auto status = review_state_edit(key, kv::engine::ReviewStatus::Completed, "Ann");
    EXPECT_EQ(status.status, kv::engine::ReviewStatus::Completed);
    EXPECT_TRUE(checkmark_edit(key, true, "Ann").flag);
    EXPECT_EQ(page_header_text(1, std::vector<std::string>{"i", "ii"}), "Page ii");
    EXPECT_EQ(page_header_text(4, {}), "Page 5");
    EXPECT_EQ(comment_kind_icon("Ink"), "pencil");
    EXPECT_EQ(comment_kind_icon("Widget"), "message-square-text");
}

TEST(CommentPanel, RowsFromARealFilesCommentList) {
    const auto file = std::filesystem::path(KV_TESTDATA_DIR) / "pdf20examples" /
                      "PDF 2.0 UTF-8 string and annotation.pdf";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "public test files are not present";
    const auto bytes = kv::testsupport::read_file_bytes(file);
    auto loaded = kv::cos::Document::load(bytes, std::nullopt, kv::cos::kMaxDecodeLimit);
    ASSERT_TRUE(loaded.has_value());
    const auto list = kv::annot::list_comments(*loaded);
    const auto rows = comment_panel_rows(list, {});
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(std::get<PageHeader>(rows.rows[0]).count, 1u);
    const auto& card = std::get<CommentCard>(rows.rows[1]);
    EXPECT_EQ(card.comment->subtype, "Highlight");
    EXPECT_EQ(comment_kind_icon(card.comment->subtype), "highlighter");
    // The Thai contents are searchable; a search for other text hides the card.
    CommentFilter filter;
    filter.search = "\u0E2E";
    EXPECT_EQ(comment_panel_rows(list, filter).rows.size(), 2u);
    filter.search = "zebra";
    EXPECT_TRUE(comment_panel_rows(list, filter).none_match);
    filter = {};
    filter.excluded_kinds = {"Highlight"};
    EXPECT_TRUE(comment_panel_rows(list, filter).none_match);
}

}  // namespace
}  // namespace desktop_ui::comments
