#include "ui-imgui/menus/mode_bar_view.h"

#include <string>

#include "desktop-ui/translate.h"
#include "imgui.h"
#include "imgui_internal.h"
#include "ui-imgui/menus/item_node.h"

namespace ui_imgui {

using namespace desktop_ui::menus;

std::optional<MenuAction> compact_main_menu(MenuWidgetMemory& memory, const MenuContext& ctx,
                                            bool rtl, desktop_ui::WidgetTreeBuilder* tree) {
    std::optional<MenuAction> chosen;
    ImGui::Dummy({230, 0});
    for (std::string_view menu : {"File", "Edit", "Pages", "View", "Help"}) {
        const std::string label(ctx.tr->tr(menu));
        menu_popup_button(memory, label.c_str(), rtl, true, [&] {
            // The View menu lists the view model; the others their command-table rows.
            const auto entries =
                menu == "View" ? menu_entries_for(ctx, "View") : menu_command_entries(ctx, menu);
            if (auto a = draw_menu_entries(memory, entries, rtl, tree)) chosen = a;
        });
        add_item_node(tree, "MenuItem", label, false);
    }
    return chosen;
}

ModeBarOutput draw_mode_bar(MenuWidgetMemory& memory, desktop_ui::WorkspaceMode current,
                            bool menu_bar_visible, bool rtl, const MenuContext& ctx,
                            const std::function<void()>& search_field,
                            desktop_ui::WidgetTreeBuilder* tree) {
    ModeBarOutput out;
    const auto& tr = *ctx.tr;
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {2, ImGui::GetStyle().ItemSpacing.y});
    if (!menu_bar_visible) {
        const std::string label(tr.tr("Menu"));
        if (ImGui::Button(label.c_str(), {0, 30})) ImGui::OpenPopup("kv-compact-menu");
        add_item_node(tree, "Button", label, false);
        if (ImGui::BeginPopup("kv-compact-menu")) {
            rtl_menu_scope(rtl, [&] {
                if (auto a = compact_main_menu(memory, ctx, rtl, tree)) out.action = a;
            });
            finish_menu_popup(memory);
            ImGui::EndPopup();
        }
        ImGui::SameLine(0, 6);
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const float h = ImGui::GetWindowHeight();
        const float top = ImGui::GetWindowPos().y;
        ImGui::GetWindowDrawList()->AddLine({p.x, top + 12}, {p.x, top + h - 12},
                                            ImGui::GetColorU32(ImGuiCol_Separator));
        ImGui::Dummy({1, 1});
        ImGui::SameLine(0, 10);
    }
    for (auto mode : desktop_ui::kWorkspaceModes) {
        const std::string label(tr.tr(desktop_ui::workspace_mode_label(mode)));
        const bool selected = mode == current;
        ImGui::PushID(static_cast<int>(mode));
        if (ImGui::Selectable(label.c_str(), selected, 0,
                              {ImGui::CalcTextSize(label.c_str()).x + 16, 30})) {
            out.mode = mode;
        }
        add_item_node(tree, "Tab", label, selected);
        ImGui::PopID();
        ImGui::SameLine();
    }
    ImGui::NewLine();
    ImGui::PopStyleVar();
    if (search_field) search_field();
    return out;
}

}  // namespace ui_imgui
