#include "desktop-ui/menus/menu_nav.h"

#include <gtest/gtest.h>

namespace desktop_ui::menus {
namespace {

TEST(MenuKeyboardEntry, AltTapTable) {
    struct Frame {
        bool alt, other_mod, other_input;
    };
    struct Case {
        const char* name;
        std::vector<Frame> frames;
        bool taps;
    };
    const Case kCases[] = {
        {"press and release alone",
         {{true, false, false}, {true, false, false}, {false, false, false}},
         true},
        {"letter typed while held",
         {{true, false, false}, {true, false, true}, {false, false, false}},
         false},
        {"Alt+Ctrl", {{true, true, false}, {false, false, false}}, false},
        {"other key on release frame", {{true, false, false}, {false, false, true}}, false},
        {"input on the first frame", {{true, false, true}, {false, false, false}}, false},
        {"released without press", {{false, false, false}}, false},
    };
    for (const auto& c : kCases) {
        AltTapState s;
        bool tapped = false;
        for (const auto& f : c.frames) {
            auto step = alt_tap_step(s, {f.alt, f.other_mod, f.other_input, false});
            s = step.next;
            tapped = tapped || step.tap;
        }
        EXPECT_EQ(tapped, c.taps) << c.name;
    }
    EXPECT_EQ(keyboard_entry(true, false, false, 42), MenuKeyEntry::OpenFirstMenu);
    EXPECT_EQ(keyboard_entry(true, false, true, 42), MenuKeyEntry::CloseMenus);
    EXPECT_EQ(keyboard_entry(true, false, false, 0), MenuKeyEntry::Nothing);
    EXPECT_EQ(keyboard_entry(false, true, true, 42), MenuKeyEntry::CloseMenus);
    EXPECT_EQ(keyboard_entry(false, true, false, 42), MenuKeyEntry::Nothing);
    EXPECT_TRUE(menu_recently_open(10, 12));
    EXPECT_FALSE(menu_recently_open(10, 13));
    EXPECT_FALSE(menu_recently_open(std::nullopt, 0));
}

MenuNavState state_with(std::vector<std::vector<bool>> enabled) {
    MenuNavState s;
    s.open_menu = 0;
    s.top_level_ids = {100, 200, 300};
    std::uint64_t id = 1;
    for (const auto& level : enabled) {
        std::vector<LevelItem> items;
        for (bool e : level) items.push_back({std::string("cmd") + std::to_string(id), id++, e});
        s.levels.push_back(items);
        s.level_menu_ids.push_back(1000 + s.levels.size());
    }
    return s;
}

TEST(MenuNavigation, HighlightMovesOverEnabledEntriesAndWraps) {
    auto s = state_with({{false, false}});
    move_highlight(s, 0, true);
    EXPECT_TRUE(s.highlights.empty() || !s.highlights[0]);

    s = state_with({{false, true, false}});
    move_highlight(s, 0, true);
    EXPECT_EQ(s.highlights[0], 1U);
    move_highlight(s, 0, false);
    EXPECT_EQ(s.highlights[0], 1U);

    s = state_with({{true, false, true, true}});
    move_highlight(s, 0, false);  // nothing highlighted: Up starts at the last
    EXPECT_EQ(s.highlights[0], 3U);
    move_highlight(s, 0, true);  // Down on the last wraps to the first
    EXPECT_EQ(s.highlights[0], 0U);
    move_highlight(s, 0, true);
    EXPECT_EQ(s.highlights[0], 2U);
    move_highlight(s, 0, false);
    move_highlight(s, 0, false);  // Up on the first wraps to the last
    EXPECT_EQ(s.highlights[0], 3U);
    EXPECT_TRUE(s.scroll_pending);
}

TEST(MenuNavigation, KeysOpenSwitchCloseAndChoose) {
    auto s = state_with({{true, true}, {true}});
    s.levels[0][1].command.reset();  // entry 1 opens a submenu
    s.highlights = {1};
    auto r = menu_bar_key(s, MenuKey::Right);
    EXPECT_EQ(r.kind, MenuKeyResult::Kind::OpenSubmenu);
    EXPECT_EQ(r.widget_id, 2U);
    EXPECT_EQ(s.current_level, 1U);
    EXPECT_EQ(s.pending_first_highlight, 1U);
    s.highlights = {1, 0};
    r = menu_bar_key(s, MenuKey::Left);
    EXPECT_EQ(r.kind, MenuKeyResult::Kind::CloseSubmenu);
    EXPECT_EQ(r.menu_id, 1001U);
    EXPECT_EQ(s.current_level, 0U);
    EXPECT_EQ(s.highlights, (std::vector<std::optional<size_t>>{1}));  // parent keeps its highlight

    s.highlights = {0};
    r = menu_bar_key(s, MenuKey::Right);  // a command: switch to the next menu
    EXPECT_EQ(r.kind, MenuKeyResult::Kind::SwitchTop);
    EXPECT_EQ(r.index, 1U);
    r = menu_bar_key(s, MenuKey::Left);
    EXPECT_EQ(r.index, 2U);  // previous of the first wraps to the last
    s.right_to_left = true;
    r = menu_bar_key(s, MenuKey::Left);  // mirrored: Left is next, leftwards on screen
    EXPECT_EQ(r.kind, MenuKeyResult::Kind::SwitchTop);
    EXPECT_EQ(r.index, 2U);
    EXPECT_EQ(menu_bar_key(s, MenuKey::Right).index, 1U);
    s.right_to_left = false;

    r = menu_bar_key(s, MenuKey::Enter);
    EXPECT_EQ(r.kind, MenuKeyResult::Kind::Choose);
    EXPECT_EQ(r.command, "cmd1");
    s.levels[0][0].enabled = false;
    EXPECT_EQ(menu_bar_key(s, MenuKey::Space).kind, MenuKeyResult::Kind::Nothing);
    s.highlights.clear();
    EXPECT_EQ(menu_bar_key(s, MenuKey::Enter).kind, MenuKeyResult::Kind::Nothing);
    EXPECT_EQ(menu_bar_key(s, MenuKey::Escape).kind, MenuKeyResult::Kind::CloseAll);
}

TEST(MenuNavigation, PointerTakesTheHighlightOnlyWhenItMoves) {
    auto s = state_with({{true, true, true}});
    s.highlights = {0};
    EXPECT_FALSE(note_item_hover(s, 0, 2, false, true, false));
    EXPECT_EQ(s.highlights[0], 0U);
    EXPECT_TRUE(note_item_hover(s, 0, 2, false, true, true));
    EXPECT_EQ(s.highlights[0], 2U);
    s.hover_rearm_level = 0;
    EXPECT_TRUE(note_item_hover(s, 0, 1, false, true, false));
    EXPECT_FALSE(s.hover_rearm_level);

    // Switching menus resets the record but keeps the title ids.
    sync_open_menu(s, 1);
    EXPECT_EQ(s.open_menu, 1U);
    EXPECT_TRUE(s.highlights.empty());
    EXPECT_EQ(s.top_level_ids.size(), 3U);
    sync_open_menu(s, std::nullopt);
    EXPECT_FALSE(s.open_menu);
}

TEST(MenuBar, OverflowCountsAndTitlePresses) {
    const std::vector<float> widths(8, 50.0F);
    EXPECT_EQ(visible_title_count(widths, 60, 400), 8U);  // exactly fits
    EXPECT_EQ(visible_title_count(widths, 60, 399), 6U);  // More + 6 titles = 360
    EXPECT_EQ(visible_title_count(widths, 60, 100), 0U);  // only More
    EXPECT_EQ(visible_title_count(widths, 60, 110), 1U);

    bool gesture = false;
    EXPECT_EQ(title_popup_command({true, true, false, false}, false, gesture), PopupCommand::Open);
    EXPECT_TRUE(gesture);
    gesture = false;
    EXPECT_EQ(title_popup_command({false, false, true, false}, true, gesture), PopupCommand::Keep);
    EXPECT_EQ(title_popup_command({true, true, false, false}, true, gesture), PopupCommand::Close);
    EXPECT_EQ(title_popup_command({false, false, false, true}, true, gesture), PopupCommand::Close);
    EXPECT_FALSE(gesture);

    EXPECT_TRUE(entry_activated(false, false, true, true, true, true));
    EXPECT_FALSE(entry_activated(false, false, false, true, true, true));
    EXPECT_FALSE(entry_activated(false, false, true, true, true, false));
    EXPECT_EQ(check_mark_label("Dark", CheckState::Checked, false), "\u2714 Dark");
    EXPECT_EQ(check_mark_label("Dark", CheckState::Unchecked, true), "Dark   ");
    EXPECT_EQ(check_mark_label("Dark", CheckState::None, false), "Dark");
}

TEST(Submenu, OpenCloseDecisionTable) {
    using D = SubmenuDecision;
    struct Case {
        SubmenuOpenInput in;
        D out;
    };
    const Case kCases[] = {
        {{true, true, false, true, true, false}, D::Close},   // keyboard activation of an open one
        {{true, true, true, true, true, false}, D::Keep},     // pointer click on an open one
        {{true, true, true, false, true, false}, D::Open},    // click while a sibling is open
        {{true, false, false, false, false, true}, D::Open},  // hover, nothing open
        {{true, false, false, false, true, true}, D::Keep},   // hover while a sibling is open
        {{false, true, true, false, false, true}, D::Keep},   // disabled parent
    };
    for (size_t i = 0; i < std::size(kCases); ++i) {
        EXPECT_EQ(submenu_open_decision(kCases[i].in), kCases[i].out) << i;
    }

    SubmenuAfterInput a;
    a.click_elsewhere = true;
    auto r = submenu_after_popup(a);
    EXPECT_TRUE(r.close_chain);
    a.behaviour = CloseBehaviour::IgnoreClicks;
    EXPECT_FALSE(submenu_after_popup(a).close_chain);
    a = {};
    a.any_click = true;
    a.pointer_in_popup = true;
    EXPECT_TRUE(submenu_after_popup(a).close_chain);
    a.behaviour = CloseBehaviour::CloseOnClickOutside;
    EXPECT_FALSE(submenu_after_popup(a).close_chain);
    a = {};
    a.any_click = true;
    a.pointer_in_popup = true;
    a.deepest = false;  // a click inside a popup with an open child
    EXPECT_FALSE(submenu_after_popup(a).close_chain);
    a = {};
    a.over_holding_menu = true;
    EXPECT_TRUE(submenu_after_popup(a).close_submenu);  // resting on another entry
    a.moving_towards = true;
    r = submenu_after_popup(a);
    EXPECT_FALSE(r.close_submenu);
    EXPECT_TRUE(r.repaint);
    a = {};
    a.close_requested = true;
    EXPECT_TRUE(submenu_after_popup(a).close_chain);

    EXPECT_EQ(normalise_open_state(std::nullopt, std::nullopt, 7),
              (MenuOpenState{std::nullopt, 7}));
    EXPECT_EQ(normalise_open_state(MenuOpenState{5, 6}, 6, 7).open_child, 5U);
    EXPECT_FALSE(normalise_open_state(MenuOpenState{5, 5}, 7, 7).open_child);
    EXPECT_FALSE(normalise_open_state(MenuOpenState{5, 7}, 5, 7).open_child);
    EXPECT_FALSE(normalise_open_state(MenuOpenState{5, 7}, std::nullopt, 7).open_child);
}

TEST(Submenu, MovingTowardsAndMenuAim) {
    const Rect popup{100, 0, 200, 100};
    EXPECT_TRUE(ray_meets_rect({50, 50}, {1, 0.2F}, popup));
    EXPECT_FALSE(ray_meets_rect({50, 50}, {-1, 0}, popup));
    EXPECT_FALSE(ray_meets_rect({50, 50}, {0, 1}, popup));  // straight down beside it
    EXPECT_TRUE(ray_meets_rect({150, 150}, {0, -1}, popup));
    EXPECT_FALSE(ray_meets_rect({50, 50}, {0, 0}, popup));

    EXPECT_TRUE(pointer_toward_submenu(popup, {80, 40}, {50, 50}));
    EXPECT_TRUE(pointer_toward_submenu(popup, {99, -20}, {50, 50}));
    EXPECT_FALSE(pointer_toward_submenu(popup, {50, 90}, {50, 50}));
    EXPECT_FALSE(pointer_toward_submenu(Rect{100, 0, 100, 100}, {80, 40}, {50, 50}));
}

TEST(Submenu, PlacementFallsBackToTheMirrors) {
    const Rect screen{0, 0, 800, 600};
    const Rect entry{300, 100, 500, 120};
    const Vec2 size{150, 200};
    auto left = submenu_rect(entry, size, Side::Left, {}, screen);
    EXPECT_EQ(left, (Rect{141, 93, 291, 293}));  // gap 9, grown 7
    auto right = submenu_rect(entry, size, Side::Right, {}, screen);
    EXPECT_EQ(right.x0, 509);
    const Rect near_left{20, 100, 120, 120};
    EXPECT_EQ(submenu_rect(near_left, size, Side::Left, {}, screen).x0, 129);  // mirrored
    const Rect near_bottom{300, 550, 500, 570};
    EXPECT_EQ(submenu_rect(near_bottom, size, Side::Left, {}, screen).y1, 577);  // grows upwards
}

TEST(MenuLevel, HeightCapAndScrolling) {
    LevelCapInput in;
    in.screen_top = 0;
    in.screen_bottom = 600;
    in.remembered_height = 300;
    auto cap = menu_level_cap(in);
    EXPECT_EQ(cap.cap, 600 - 12 - 14);
    EXPECT_FALSE(cap.scrolls);
    in.remembered_height = 2000;
    cap = menu_level_cap(in);
    EXPECT_TRUE(cap.scrolls);
    EXPECT_EQ(cap.cap, 574 - 32);
    in.screen_bottom = 50;
    EXPECT_GE(menu_level_cap(in).cap, 64 - 32);

    EXPECT_FLOAT_EQ(menu_scroll_offset(0, 1000, 400, 1, 0.05F, 0), 30);
    EXPECT_FLOAT_EQ(menu_scroll_offset(0, 1000, 400, 1, 1.0F, 0), 60);     // frame time clamped
    EXPECT_FLOAT_EQ(menu_scroll_offset(590, 1000, 400, 1, 0.1F, 0), 600);  // stops at the end
    EXPECT_FLOAT_EQ(menu_scroll_offset(10, 1000, 400, -1, 0.1F, 0), 0);
}

}  // namespace
}  // namespace desktop_ui::menus
