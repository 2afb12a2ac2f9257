#include "ui-imgui/menus/item_node.h"

#include <utility>

#include "imgui.h"
#include "imgui_internal.h"

namespace ui_imgui {

void record_last_item(desktop_ui::WidgetTreeBuilder* tree, desktop_ui::WidgetNode node) {
    if (tree == nullptr) return;
    const ImVec2 a = ImGui::GetItemRectMin();
    const ImVec2 b = ImGui::GetItemRectMax();
    node.bounds = desktop_ui::WidgetBounds{a.x, a.y, b.x, b.y};
    tree->add(ImGui::GetItemID(), node);
}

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
    record_last_item(tree, std::move(node));
}

void add_menu_entry_node(desktop_ui::WidgetTreeBuilder* tree, const std::string& label,
                         bool enabled, desktop_ui::menus::CheckState check,
                         const char* description) {
    if (tree == nullptr) return;
    desktop_ui::WidgetNode node;
    node.role = "MenuItem";
    node.label = label;
    node.disabled = !enabled;
    node.supports_click = enabled;
    if (description != nullptr) node.description = description;
    if (check != desktop_ui::menus::CheckState::None) {
        node.toggled = check == desktop_ui::menus::CheckState::Checked ? desktop_ui::Toggled::True
                                                                       : desktop_ui::Toggled::False;
    }
    record_last_item(tree, std::move(node));
}

}  // namespace ui_imgui
