#include "ui-imgui/menus/item_node.h"

#include "imgui.h"
#include "imgui_internal.h"

namespace ui_imgui {

void add_item_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& role,
                   const std::string& label, bool selected,
                   const std::optional<std::string>& description) {
    if (tree == nullptr) return;
    desktop_ui::WidgetNode node;
    node.role = role;
    node.label = label;
    node.selected = selected;
    node.supports_click = true;
    node.description = description;
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    node.bounds = desktop_ui::WidgetBounds{a.x, a.y, b.x, b.y};
    tree->add(ImGui::GetItemID(), node);
}

}  // namespace ui_imgui
