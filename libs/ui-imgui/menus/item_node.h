#pragma once
// How the mode bar and the tab strip announce the item they have just drawn
// in the widget tree.

#include <optional>
#include <string>

#include "desktop-ui/control/widget_tree.h"

namespace ui_imgui {

// Adds the last drawn item to the tree, when there is one: a clickable node
// with the item's id and bounds.
void add_item_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& role,
                   const std::string& label, bool selected,
                   const std::optional<std::string>& description = std::nullopt);

}  // namespace ui_imgui
