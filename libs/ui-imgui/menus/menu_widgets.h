#pragma once
// The submenu widget and the menu button through which the program opens
// its menus, in both writing directions: inside a menu a right-to-left
// interface gets an entry with "⏴" whose submenu opens to the left, a
// left-to-right one the toolkit's own right-opening submenu; outside menus
// a drop-down button. Menu contents of a right-to-left interface are aligned
// to the right edge. One open-state record per menu says which of its
// submenus is open, whichever kind of submenu it is.

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/menu_model.h"
#include "desktop-ui/menus/menu_nav.h"

namespace ui_imgui {

using MenuContents = std::function<void()>;

struct MenuWidgetMemory {
    std::unordered_map<unsigned, desktop_ui::menus::MenuOpenState> open;  // by menu id
    std::unordered_map<unsigned, desktop_ui::menus::Rect> rects;  // submenu windows, last frame
    desktop_ui::menus::CloseBehaviour behaviour =
        desktop_ui::menus::CloseBehaviour::CloseOnAnyClick;
    bool close_chain = false;  // something asked the whole menu chain to close
};

// Whether the current scope lies inside a menu or popup.
bool inside_menu();

// An entry that opens a nested menu on `side`, running `contents` inside it
// while open. Returns whether the nested menu was shown this frame.
bool popup_submenu(MenuWidgetMemory& memory, const char* label, desktop_ui::menus::Side side,
                   bool enabled, const MenuContents& contents);

// The program's menu button: chooses the form for the direction and place.
bool menu_popup_button(MenuWidgetMemory& memory, const char* label, bool right_to_left,
                       bool enabled, const MenuContents& contents);

// The names the right-to-left-only submenu entry and its chooser go by
// elsewhere: the same widgets, opening to the left with right-aligned contents.
inline bool rtl_submenu_button(MenuWidgetMemory& memory, const char* label, bool enabled,
                               const MenuContents& contents);
inline bool directional_menu_button(MenuWidgetMemory& memory, const char* label, bool right_to_left,
                                    bool enabled, const MenuContents& contents) {
    return menu_popup_button(memory, label, right_to_left, enabled, contents);
}

// Runs menu contents aligned to the right edge in a right-to-left interface.
void rtl_menu_scope(bool right_to_left, const MenuContents& contents);

// Runs a dialog grid's contents with the plain top-down, left-aligned
// layout in a right-to-left interface (and directly otherwise).
void rtl_grid_scope(bool right_to_left, const MenuContents& contents);

// Draws a menu model inside the current menu; returns the chosen action.
std::optional<desktop_ui::menus::MenuAction> draw_menu_entries(
    MenuWidgetMemory& memory, const std::vector<desktop_ui::menus::MenuEntry>& entries,
    bool right_to_left, desktop_ui::WidgetTreeBuilder* tree);

// Closes the current toolkit popup when the chain was asked to close, and
// forgets every menu's open state; call at the end of a root popup's body.
void finish_menu_popup(MenuWidgetMemory& memory);

inline bool rtl_submenu_button(MenuWidgetMemory& memory, const char* label, bool enabled,
                               const MenuContents& contents) {
    return popup_submenu(memory, label, desktop_ui::menus::Side::Left, enabled,
                         [&] { rtl_menu_scope(true, contents); });
}

}  // namespace ui_imgui
