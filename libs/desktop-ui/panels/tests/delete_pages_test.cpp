#include "desktop-ui/panels/delete_pages.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(DeletePages, SelectionOrCurrentPageAndNeverTheLastPage) {
    struct Case {
        std::uint64_t count;
        std::set<std::uint64_t> selection;
        std::uint64_t current;
        std::vector<std::uint64_t> deleted;  // empty: nothing happens
        std::uint64_t new_current;
    };
    const Case cases[] = {
        {1, {}, 0, {}, 0},               // the only page stays
        {5, {3, 1}, 4, {1, 3}, 2},       // two pages below the current one
        {5, {}, 4, {4}, 3},              // the current page itself
        {5, {0, 1, 2, 3, 4}, 2, {}, 2},  // every page selected: nothing
        {5, {0}, 0, {0}, 0},
    };
    for (const auto& c : cases) {
        DocView view;
        view.selected_pages = c.selection;
        view.page_select_anchor = 1;
        view.current_page = c.current;
        kv::engine::DocumentEdit waiting;
        waiting.kind = kv::engine::EditKind::RotatePages;
        view.pending_edit = waiting;
        request_delete_selected_pages(view, c.count);
        EXPECT_EQ(view.current_page, c.new_current) << c.count << "/" << c.current;
        if (c.deleted.empty()) {
            EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::RotatePages);
            EXPECT_EQ(view.selected_pages, c.selection);
            continue;
        }
        ASSERT_TRUE(view.pending_edit);
        EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::DeletePages);
        EXPECT_EQ(view.pending_edit->pages, c.deleted);
        EXPECT_TRUE(view.selected_pages.empty());
        EXPECT_FALSE(view.page_select_anchor);
    }
}

}  // namespace
}  // namespace desktop_ui
