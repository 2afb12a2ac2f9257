#include "desktop-ui/panels/organiser_toolbar_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

namespace desktop_ui {
namespace {

// The page order after a move, as the session's page-list rule computes it.
std::vector<std::uint64_t> apply_move(const kv::engine::DocumentEdit& e, std::uint64_t count) {
    const std::set<std::uint64_t> chosen(e.pages.begin(), e.pages.end());
    std::vector<std::uint64_t> moved, rest;
    std::size_t insert_at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (chosen.contains(i)) {
            moved.push_back(i);
        } else {
            if (i < e.target) ++insert_at;
            rest.push_back(i);
        }
    }
    rest.insert(rest.begin() + static_cast<std::ptrdiff_t>(insert_at), moved.begin(), moved.end());
    return rest;
}

TEST(OrganiserToolbar, MovesKeepTheSelectionTogether) {
    const std::vector<std::uint64_t> sel = {2, 3, 4};
    const OrganiserSelection s{sel, 2, 4, 10};
    DocView view;
    organiser_click(view, OrganiserButton::MoveLater, s, {});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(apply_move(*view.pending_edit, 10),
              (std::vector<std::uint64_t>{0, 1, 5, 2, 3, 4, 6, 7, 8, 9}));
    organiser_click(view, OrganiserButton::MoveEarlier, s, {});
    EXPECT_EQ(apply_move(*view.pending_edit, 10),
              (std::vector<std::uint64_t>{0, 2, 3, 4, 1, 5, 6, 7, 8, 9}));
    // Moving the last pages to the end.
    const std::vector<std::uint64_t> tail = {7, 8};
    EXPECT_EQ(apply_move(move_pages_edit(tail, 8, 10), 10),
              (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 9, 7, 8}));
}

TEST(OrganiserToolbar, DroppingDraggedPages) {
    DocView view;
    view.page_count = 10;
    // Pages 3 and 4 dropped just below page 7 become pages 6 and 7, selected.
    const auto edit = page_drop(view, {3, 2, 3}, 7);
    ASSERT_TRUE(edit);
    EXPECT_EQ(apply_move(*edit, 10), (std::vector<std::uint64_t>{0, 1, 4, 5, 6, 2, 3, 7, 8, 9}));
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{5, 6}));
    EXPECT_EQ(view.current_page, 5u);
    EXPECT_TRUE(view.pending_edit);
    DocView same;
    same.page_count = 10;
    EXPECT_EQ(page_drop(same, {2, 3}, 2), std::nullopt);  // dropped where they were
    EXPECT_EQ(page_drop(same, {2, 3}, 4), std::nullopt);
    EXPECT_FALSE(same.pending_edit);
    EXPECT_TRUE(page_drop(same, {1, 3}, 2));  // not one run: gathered at 1
}

TEST(OrganiserToolbar, EnabledRules) {
    std::vector<std::uint64_t> all(5);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_FALSE(organiser_can_delete({all, 0, 4, 5}));
    EXPECT_TRUE(organiser_can_delete({std::span(all).first(4), 0, 3, 5}));
    const std::vector<std::uint64_t> first = {0};
    EXPECT_FALSE(organiser_can_move_earlier({first, 0, 0, 5}));
    const std::vector<std::uint64_t> last = {4};
    EXPECT_FALSE(organiser_can_move_later({last, 4, 4, 5}));
    DocView view;
    organiser_click(view, OrganiserButton::Delete, {all, 0, 4, 5}, {});
    EXPECT_FALSE(view.pending_edit);  // disabled: nothing placed
}

TEST(OrganiserToolbar, RotateInsertAndDialogs) {
    const std::vector<std::uint64_t> sel = {1};
    const OrganiserSelection s{sel, 1, 1, 3};
    std::vector<view::ViewPage> pages(3);
    pages[1].width = 842;
    pages[1].height = 595;
    DocView view;
    organiser_click(view, OrganiserButton::RotateCcw, s, pages);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::RotatePages);
    EXPECT_EQ(view.pending_edit->degrees, -90);
    organiser_click(view, OrganiserButton::InsertBlank, s, pages);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::InsertBlankPage);
    EXPECT_EQ(view.pending_edit->target, 2u);
    EXPECT_EQ(view.pending_edit->width, 842);  // a landscape page gives a landscape blank page
    EXPECT_EQ(view.pending_edit->height, 595);
    EXPECT_EQ(insert_blank_after_edit({{}, 0, 0, 0}, {}), std::nullopt);
    EXPECT_EQ(organiser_click(view, OrganiserButton::Split, s, pages), PageDialogRequest::Split);
    EXPECT_EQ(organiser_click(view, OrganiserButton::Replace, s, pages),
              PageDialogRequest::Replace);
}

}  // namespace
}  // namespace desktop_ui
