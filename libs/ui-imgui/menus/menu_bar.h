#pragma once
// The main window's menu bar drawn with the toolkit: the titles (with "More"
// holding those that do not fit), the cascading menus with check marks,
// shortcut texts and submenus opening on the reading side, pointer and
// keyboard navigation, and the Alt-tap and F10 keyboard entry. The menu
// models come from the caller's MenuContext; the chosen entry's action is
// returned for the caller to carry out in the same frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/menu_model.h"
#include "desktop-ui/menus/menu_nav.h"

namespace ui_imgui {

// What the menu bar remembers between frames (one per window).
struct MenuBarMemory {
    desktop_ui::menus::MenuNavState nav;
    desktop_ui::menus::AltTapState alt;
    std::optional<size_t> open;                        // open bar entry, in entry order
    std::vector<std::optional<size_t>> open_child;     // per level: the entry whose submenu is open
    std::vector<desktop_ui::menus::Rect> level_rects;  // last frame
    std::vector<desktop_ui::menus::Vec2> level_sizes;  // last frame
    std::vector<desktop_ui::menus::Rect> title_rects;  // last frame
    std::vector<float> level_content;                  // content height per level, last frame
    std::vector<float> level_scroll;                   // scroll offset per level
    std::optional<float> bar_bottom;
    std::optional<std::uint64_t> open_frame;
    bool keyboard = false;
    bool press_gesture = false;
    bool visible = true;  // the menu bar is switched on
};

// The frame's keys for the keyboard entry, as the input layer read them.
struct MenuEntryKeys {
    bool f10 = false;  // F10 pressed without modifiers
    bool alt_down = false;
    bool other_modifier = false;  // Ctrl, Shift or Super together with Alt
    bool other_input = false;     // any other key, text, pointer press or focus change
    bool blocked = false;         // a dialog, prompt, the palette or the search has the keyboard
    bool focused = true;          // the window has the focus
};

// Runs each frame before the bar is drawn, while the bar is on: Alt tap and
// F10 open the first menu, or close open menus.
void menu_keyboard_entry(MenuBarMemory& memory, const MenuEntryKeys& keys);

struct MenuBarResult {
    std::optional<desktop_ui::menus::MenuAction> action;
    bool menu_open = false;
};

// Draws the bar's titles at the cursor of the current window and the open
// menu above everything. Records every title and entry into `tree` when
// given.
MenuBarResult draw_menu_bar(MenuBarMemory& memory, const desktop_ui::menus::MenuContext& ctx,
                            bool right_to_left, desktop_ui::WidgetTreeBuilder* tree);

// Whether a menu was shown open in this or the last two frames.
bool menu_recently_open(const MenuBarMemory& memory);

}  // namespace ui_imgui
