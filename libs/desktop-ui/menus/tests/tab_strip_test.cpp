#include "desktop-ui/menus/tab_strip.h"

#include <gtest/gtest.h>

namespace desktop_ui::menus {
namespace {

TEST(TabStrip, RoomOverflowAndWidthPlans) {
    EXPECT_EQ(caption_area_width(3), 84);
    EXPECT_EQ(caption_area_width(0), 0);
    TabRoomInput in{1000, 70, 30, 28, 0};
    EXPECT_EQ(tab_area_width(in), 1000 - (56 + 70 + 50) - (30 + 50));
    in.end_caption_buttons = 3;
    EXPECT_EQ(tab_area_width(in), 1000 - (56 + 70 + 50 + 94) - 80);

    // Exactly enough room for the 180-limited need: no overflow.
    EXPECT_FALSE(tabs_overflow(364, {300, 100}, 4));  // 180 + 100 + 4 = 284
    EXPECT_FALSE(tabs_overflow(364, {180, 180}, 4));
    EXPECT_TRUE(tabs_overflow(363, {180, 180}, 4));
    EXPECT_EQ(area_with_scroll_buttons(100, 4), 44);

    auto plan = plan_tab_widths({100, 120}, 300, 4);
    EXPECT_FALSE(plan.capped);
    plan = plan_tab_widths({100, 400, 400}, 800, 4);  // room 792: 100, then share 346
    EXPECT_TRUE(plan.capped);
    EXPECT_FLOAT_EQ(plan.cap, 346);
    EXPECT_FLOAT_EQ(tab_row_width(plan, 4), 100 + 346 + 346 + 8);
    plan = plan_tab_widths({400, 400, 400}, 364, 2);  // fair share 120 is raised to 180
    EXPECT_TRUE(plan.capped);
    EXPECT_FLOAT_EQ(plan.cap, 180);
}

TEST(TabStrip, ScrollButtonsEdgesAndSelectionRecords) {
    TabScroll s{0, 500};
    EXPECT_FALSE(s.can_scroll_left());
    EXPECT_TRUE(s.can_scroll_right());
    EXPECT_EQ(s.right_target(4), 184);
    s.offset = 100;
    EXPECT_EQ(s.left_target(4), 0);
    s.offset = 499.6F;
    EXPECT_FALSE(s.can_scroll_right());
    s.offset = 100;
    EXPECT_EQ(edge_scroll_target(s, 10, 0, 400), 92);
    EXPECT_EQ(edge_scroll_target(s, 390, 0, 400), 108);
    EXPECT_EQ(edge_scroll_target(s, 200, 0, 400), std::nullopt);
    EXPECT_EQ(edge_scroll_target(TabScroll{0, 0}, 10, 0, 400), std::nullopt);

    const ActiveTabRecord doc{true, 7, 3, false};
    EXPECT_TRUE(active_tab_changed(std::nullopt, doc));
    EXPECT_FALSE(active_tab_changed(doc, doc));
    EXPECT_TRUE(active_tab_changed(doc, ActiveTabRecord{true, 8, 3, false}));
    EXPECT_TRUE(active_tab_changed(doc, ActiveTabRecord{true, 7, 4, false}));
    const ActiveTabRecord home{false, 0, 3, false};
    EXPECT_FALSE(active_tab_changed(home, ActiveTabRecord{false, 99, 3, false}));
    EXPECT_TRUE(active_tab_changed(home, ActiveTabRecord{false, 0, 3, true}));
}

TEST(TabStrip, ReorderingByDrag) {
    const std::vector<Rect> ltr{{0, 0, 100, 30}, {104, 0, 204, 30}, {208, 0, 308, 30}};
    EXPECT_EQ(tab_insertion_index(ltr, 0, 50), 0U);   // released on its own place
    EXPECT_EQ(tab_insertion_index(ltr, 0, 160), 1U);  // past the neighbour's centre
    EXPECT_EQ(tab_insertion_index(ltr, 0, 400), 2U);
    EXPECT_EQ(insertion_marker_x(ltr, 0, 0, 4), std::nullopt);
    EXPECT_EQ(insertion_marker_x(ltr, 0, 2, 4), 310);
    EXPECT_EQ(insertion_marker_x(ltr, 2, 0, 4), -2);
    const std::vector<Rect> rtl{{208, 0, 308, 30}, {104, 0, 204, 30}, {0, 0, 100, 30}};
    EXPECT_EQ(tab_insertion_index(rtl, 2, 300), 0U);  // to the right edge: first
    EXPECT_EQ(insertion_marker_x(rtl, 2, 0, 4), 310);

    std::vector<int> tabs{10, 11, 12, 13};
    std::optional<size_t> active = 1;
    move_tab(tabs, active, 0, 2);
    EXPECT_EQ(tabs, (std::vector<int>{11, 12, 10, 13}));
    EXPECT_EQ(active, 0U);  // document 11 stays selected
    move_tab(tabs, active, 3, 0);
    EXPECT_EQ(tabs, (std::vector<int>{13, 11, 12, 10}));
    EXPECT_EQ(active, 1U);
    move_tab(tabs, active, 1, 1);
    EXPECT_EQ(active, 1U);
}

TEST(TabStrip, ClosedTabsAndRecentFiles) {
    std::vector<std::string> closed;
    for (int i = 0; i < 11; ++i) remember_closed_tab(closed, "/f" + std::to_string(i));
    EXPECT_EQ(closed.size(), 10U);
    EXPECT_EQ(closed.front(), "/f1");
    EXPECT_EQ(closed.back(), "/f10");

    EXPECT_EQ(selection_after_close(2, 2, 2), 1U);  // the last tab closed: new last
    EXPECT_EQ(selection_after_close(2, 0, 3), 1U);  // left of the selected one
    EXPECT_EQ(selection_after_close(0, 0, 0), std::nullopt);
    EXPECT_EQ(selection_after_close(std::nullopt, 0, 2), std::nullopt);
    EXPECT_EQ(selection_after_close(1, 1, 3), 1U);  // the one that took its place

    std::vector<RecentFileEntry> recent;
    for (int i = 0; i < 13; ++i) {
        add_recent_file(recent, {"n" + std::to_string(i), "/p" + std::to_string(i)});
    }
    EXPECT_EQ(recent.size(), 12U);
    EXPECT_EQ(recent.front().path, "/p12");
    EXPECT_EQ(recent.back().path, "/p1");
    add_recent_file(recent, {"again", "/p5"});
    EXPECT_EQ(recent.size(), 12U);
    EXPECT_EQ(recent.front().name, "again");
}

TEST(TabStrip, TrailingControlsSizesAndFloatingPanels) {
    EXPECT_EQ(theme_button(0).command, "view.theme.light");
    EXPECT_EQ(theme_button(1).command, "view.theme.dark");
    EXPECT_EQ(theme_button(2).command, "view.theme.system");
    EXPECT_EQ(theme_button(2).icon, "moon");

    EXPECT_EQ(selected_interface_size(std::nullopt), std::nullopt);
    EXPECT_EQ(selected_interface_size(1.254F), 125);
    EXPECT_EQ(selected_interface_size(1.1F), std::nullopt);
    EXPECT_EQ(selected_interface_size(1.0F), 100);

    const Rect content{0, 0, 1000, 800};
    EXPECT_EQ(float_panel_rect({10, 10, 110, 60}, content), (Rect{34, 34, 134, 84}));
    EXPECT_EQ(float_panel_rect({0, 0, 1000, 800}, content), content);
    EXPECT_EQ(float_panel_rect({950, 10, 1000, 60}, content), (Rect{950, 34, 1000, 84}));
    const Rect huge{0, 0, 2e6F, 800};
    EXPECT_EQ(float_panel_rect({10, 10, 110, 60}, huge), (Rect{34, 34, 134, 84}));
}

}  // namespace
}  // namespace desktop_ui::menus
