#pragma once
// How the menus, the mode bar, the tab strip, the palette and the search field
// announce the item they have just drawn in the widget tree.

#include <optional>
#include <string>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/menu_model.h"

namespace ui_imgui {

// Adds the last drawn item to the tree, when there is one, as `node` with the
// item's id and bounds.
void record_last_item(desktop_ui::WidgetTreeBuilder* tree, desktop_ui::WidgetNode node);

// Adds the last drawn item to the tree, when there is one: a clickable node
// with the item's id and bounds.
void add_item_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& role,
                   const std::string& label, bool selected,
                   const std::optional<std::string>& description = std::nullopt);

// Adds the last drawn menu entry to the tree, when there is one: a menu item
// clickable while enabled, toggled when it has a check state.
void add_menu_entry_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& label,
                         bool enabled, desktop_ui::menus::CheckState check,
                         const char* description = nullptr);

}  // namespace ui_imgui
