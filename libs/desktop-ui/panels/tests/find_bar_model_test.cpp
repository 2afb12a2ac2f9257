#include "desktop-ui/panels/find_bar_model.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(FindBarModel, StepsWrapAtBothEnds) {
    EXPECT_EQ(find_step(2, 3, FindNavigate::Next), 0u);
    EXPECT_EQ(find_step(0, 3, FindNavigate::Previous), 2u);
    EXPECT_EQ(find_step(1, 3, FindNavigate::Next), 2u);
    EXPECT_EQ(find_step(std::nullopt, 0, FindNavigate::Next), std::nullopt);
    EXPECT_EQ(find_step(7, 3, FindNavigate::Next), 1u);  // stale index counts as the first
}

TEST(FindBarModel, CounterText) {
    EXPECT_EQ(find_counter_text("  ", 0, std::nullopt, 0, 5), "");
    EXPECT_EQ(find_counter_text("cat", 0, std::nullopt, 2, 5), "Searching… 2/5");
    EXPECT_EQ(find_counter_text("cat", 4, 0, 2, 5), "1 of 4+");
    EXPECT_EQ(find_counter_text("cat", 4, 3, 5, 5), "4 of 4");
    EXPECT_EQ(find_counter_text("cat", 0, std::nullopt, 5, 5), "No matches");
}

TEST(FindBarModel, RequestsAfterTheBar) {
    DocView view;
    open_find(view, false);
    EXPECT_TRUE(view.find_open);
    EXPECT_TRUE(view.find_focus_request);
    view.find_query = "cat";
    int searches = 0;
    std::vector<std::size_t> scrolled;
    const auto search = [&](DocView& v) {
        ++searches;
        v.find_searched = v.find_query;
        v.find_hits = {{0, 1, 4}, {1, 0, 3}, {3, 5, 8}};
        v.find_current = 2;
    };
    const auto scroll = [&](DocView&, std::size_t i) { scrolled.push_back(i); };

    EXPECT_TRUE(apply_find_bar_requests(view, {FindNavigate::Next, false}, search, scroll));
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(view.find_current, 0u);  // wrapped from the third to the first
    EXPECT_TRUE(apply_find_bar_requests(view, {FindNavigate::Previous, false}, search, scroll));
    EXPECT_EQ(searches, 1);  // unchanged query: no new search
    EXPECT_EQ(view.find_current, 2u);
    EXPECT_EQ(scrolled, (std::vector<std::size_t>{0, 2}));

    view.find_whole_words = true;
    EXPECT_TRUE(find_options_active(view));
    find_options_changed(view);
    apply_find_bar_requests(view, {}, search, scroll);
    EXPECT_EQ(searches, 2);

    // A second opening keeps query, hits and options.
    open_find(view, true);
    EXPECT_EQ(view.find_query, "cat");
    EXPECT_TRUE(view.find_whole_words);
    EXPECT_TRUE(view.find_in_search_panel);

    EXPECT_FALSE(apply_find_bar_requests(view, {FindNavigate::Next, true}, search, scroll));
    EXPECT_FALSE(view.find_open);
    EXPECT_TRUE(view.find_query.empty());
    EXPECT_TRUE(view.find_hits.empty());
    EXPECT_FALSE(view.find_whole_words);
    EXPECT_EQ(scrolled.size(), 2u);  // close wins over navigation
}

TEST(FindBarModel, NavigationWithoutHitsDoesNothing) {
    DocView view;
    open_find(view, false);
    bool scrolled = false;
    apply_find_bar_requests(view, {FindNavigate::Next, false}, nullptr,
                            [&](DocView&, std::size_t) { scrolled = true; });
    EXPECT_FALSE(scrolled);
    EXPECT_EQ(view.find_current, std::nullopt);
}

TEST(FindBarModel, AdvancedSearchMovesTheStateToTheSearchPanelAndBack) {
    WorkspaceModeState workspace;
    DocView view;
    open_find(view, false);
    view.find_query = "kept";
    open_advanced_search(workspace, view);
    EXPECT_EQ(workspace.side_panel, SidePanel::Search);
    EXPECT_TRUE(view.find_in_search_panel);
    EXPECT_EQ(view.find_query, "kept");
    sync_search_panel_flag(workspace, view);
    EXPECT_TRUE(view.find_in_search_panel);
    select_side_panel(workspace, SidePanel::Layers);
    sync_search_panel_flag(workspace, view);
    EXPECT_FALSE(view.find_in_search_panel);  // the floating bar shows again
    EXPECT_TRUE(view.find_open);
}

}  // namespace
}  // namespace desktop_ui
