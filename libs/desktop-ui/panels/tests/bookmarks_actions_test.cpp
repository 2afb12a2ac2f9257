#include "desktop-ui/panels/bookmarks_actions.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "engine/operation_label.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;
using kv::render::OutlineItem;

std::vector<OutlineItem> sample_outline() {
    OutlineItem intro{"Intro", std::nullopt, false, {}};
    OutlineItem second{
        "Second",
        std::nullopt,
        false,
        {{"Child A", std::nullopt, false, {}}, {"Child B", std::nullopt, false, {}}}};
    OutlineItem third{"Third", std::nullopt, false, {}};
    return {intro, second, third};
}

struct Expected {
    EditKind kind;
    std::vector<std::uint64_t> path;
    std::vector<std::uint64_t> parent;
    std::uint64_t target = 0;
};

void expect_edit(const DocumentEdit& e, const Expected& want, const char* what) {
    EXPECT_EQ(e.kind, want.kind) << what;
    EXPECT_EQ(e.bookmark_path, want.path) << what;
    EXPECT_EQ(e.bookmark_parent, want.parent) << what;
    EXPECT_EQ(e.target, want.target) << what;
}

TEST(BookmarkActions, MovesBecomeTheExpectedEdits) {
    struct Case {
        const char* what;
        std::optional<DocumentEdit> edit;
        std::optional<Expected> want;
    };
    const Case cases[] = {
        {"up", move_bookmark_up_edit({1, 1}), Expected{EditKind::MoveBookmark, {1, 1}, {1}, 0}},
        {"up first", move_bookmark_up_edit({1, 0}), std::nullopt},
        {"down", move_bookmark_down_edit({0}), Expected{EditKind::MoveBookmark, {0}, {}, 1}},
        // The third top-level bookmark becomes the last child of the second.
        {"indent", indent_bookmark_edit({2}),
         Expected{EditKind::MoveBookmark, {2}, {1}, kBookmarkAtEnd}},
        {"indent first", indent_bookmark_edit({0}), std::nullopt},
        // The first child of the second top-level bookmark follows its parent.
        {"outdent", outdent_bookmark_edit({1, 0}), Expected{EditKind::MoveBookmark, {1, 0}, {}, 2}},
        {"outdent top", outdent_bookmark_edit({1}), std::nullopt},
        {"outdent deep", outdent_bookmark_edit({0, 3, 1}),
         Expected{EditKind::MoveBookmark, {0, 3, 1}, {0}, 4}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(c.edit.has_value(), c.want.has_value()) << c.what;
        if (c.edit) expect_edit(*c.edit, *c.want, c.what);
    }
}

TEST(BookmarkActions, NewRenameDestinationDelete) {
    const auto outline = sample_outline();
    const DocumentEdit add = new_bookmark_edit(outline.size(), 7);
    expect_edit(add, {EditKind::AddBookmark, {}, {}, 3}, "new");
    EXPECT_EQ(add.name, "Untitled");
    EXPECT_EQ(add.pages, (std::vector<std::uint64_t>{7}));
    EXPECT_EQ(kv::engine::operation_undo_label(add).text, "Add bookmark");

    const auto rename = rename_bookmark_edit(outline, {1, 0}, "  Chapter 1 ");
    ASSERT_TRUE(rename);
    expect_edit(*rename, {EditKind::RenameBookmark, {1, 0}, {}, 0}, "rename");
    EXPECT_EQ(rename->name, "Chapter 1");
    EXPECT_EQ(rename_bookmark_edit(outline, {1, 0}, " Child A "), std::nullopt);  // unchanged
    EXPECT_EQ(rename_bookmark_edit(outline, {1, 0}, " \t "), std::nullopt);       // blank

    const DocumentEdit dest = bookmark_to_page_edit({2}, 4);
    expect_edit(dest, {EditKind::SetBookmarkDestination, {2}, {}, 0}, "destination");
    EXPECT_EQ(dest.pages, (std::vector<std::uint64_t>{4}));
    expect_edit(delete_bookmark_edit({1, 1}), {EditKind::DeleteBookmark, {1, 1}, {}, 0}, "delete");
    EXPECT_EQ(bookmarks_from_structure_edit().kind, EditKind::BookmarksFromStructure);

    const auto created = new_bookmark_outcome(outline, 4);
    EXPECT_EQ(created.edit.target, 3u);
    EXPECT_EQ(created.rename_path, (OutlinePath{3}));
    EXPECT_EQ(created.rename_text, "Untitled");
    EXPECT_EQ(rename_start_text(outline, {1, 1}), "Child B");
    EXPECT_EQ(rename_start_text(outline, {1, 5}), "");
    EXPECT_EQ(outline_item_at(outline, {}), nullptr);
}

TEST(BookmarkActions, HandlerPlacesTheEditAndStartsRenames) {
    AppState state;
    std::optional<BookmarkRename> rename;
    handle_bookmark_action(state, rename,
                           {BookmarkAction::Kind::New, {}, ""});  // the home page: dropped
    EXPECT_FALSE(rename);

    AppDocument doc;
    doc.id = 1;
    doc.doc.inspection.outline = sample_outline();
    state.documents.push_back(std::move(doc));
    DocView view;
    view.doc_id = 1;
    view.current_page = 6;
    state.tabs.push_back(std::move(view));
    state.active_tab = 0;
    auto& v = state.tabs[0];

    handle_bookmark_action(state, rename, {BookmarkAction::Kind::New, {}, ""});
    ASSERT_TRUE(v.pending_edit);
    EXPECT_EQ(v.pending_edit->kind, EditKind::AddBookmark);
    EXPECT_EQ(v.pending_edit->pages, (std::vector<std::uint64_t>{6}));
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->path, (BookmarkPath{3}));
    EXPECT_EQ(rename->text, "Untitled");
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Bookmarks);

    v.pending_edit.reset();
    handle_bookmark_action(state, rename, {BookmarkAction::Kind::Rename, {1, 0}, ""});
    EXPECT_EQ(rename->text, "Child A");
    EXPECT_FALSE(v.pending_edit);
    handle_bookmark_action(state, rename, {BookmarkAction::Kind::CommitRename, {1, 0}, "Child A"});
    EXPECT_FALSE(v.pending_edit);  // unchanged: no undo step
    handle_bookmark_action(state, rename, {BookmarkAction::Kind::SetToCurrentPage, {2}, ""});
    EXPECT_EQ(v.pending_edit->kind, EditKind::SetBookmarkDestination);
    EXPECT_EQ(v.pending_edit->pages, (std::vector<std::uint64_t>{6}));
    handle_bookmark_action(state, rename, {BookmarkAction::Kind::Outdent, {1, 0}, ""});
    EXPECT_EQ(v.pending_edit->kind, EditKind::MoveBookmark);
    EXPECT_EQ(v.pending_edit->target, 2u);
}

}  // namespace
}  // namespace desktop_ui
