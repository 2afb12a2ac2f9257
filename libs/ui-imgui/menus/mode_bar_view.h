#pragma once
// The mode bar: the five workspace modes as chips and, while the menu bar
// is switched off, a "Menu" button whose popup holds the main menus as
// submenus (the compact main menu). The search field is drawn at the row's
// far end by the caller's callback.

#include <functional>
#include <optional>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/menu_model.h"
#include "desktop-ui/workspace_mode.h"
#include "ui-imgui/menus/menu_widgets.h"

namespace ui_imgui {

struct ModeBarOutput {
    std::optional<desktop_ui::WorkspaceMode> mode;  // chosen this frame (also the current one)
    std::optional<desktop_ui::menus::MenuAction> action;  // from the compact main menu
};

ModeBarOutput draw_mode_bar(MenuWidgetMemory& memory, desktop_ui::WorkspaceMode current,
                            bool menu_bar_visible, bool right_to_left,
                            const desktop_ui::menus::MenuContext& ctx,
                            const std::function<void()>& search_field,
                            desktop_ui::WidgetTreeBuilder* tree);

// The compact main menu's contents: File, Edit, Pages, View and Help.
std::optional<desktop_ui::menus::MenuAction> compact_main_menu(
    MenuWidgetMemory& memory, const desktop_ui::menus::MenuContext& ctx, bool right_to_left,
    desktop_ui::WidgetTreeBuilder* tree);

}  // namespace ui_imgui
