#include "ui-imgui/panels/quick_tools_view.h"

#include <imgui_internal.h>

#include <algorithm>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/panels/toolbar_quick_tools.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::tr;

// One 180 × 28 row of a tool menu; true when clicked.
bool menu_row(std::string_view icon, std::string_view label, bool active,
              const look::ThemePalette& pal) {
    const std::string text(tr(label));
    ImGui::PushID(text.c_str());
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::Selectable("##row", false, 0, ImVec2(180, 28));
    look::record_widget(ImGui::GetItemID(),
                        {"MenuItem", text, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false,
                         true, std::nullopt, active});
    ImDrawList* dl = ImGui::GetWindowDrawList();
    look::icon_image(dl, ImVec2(at.x + 6, at.y + 6), ImVec2(at.x + 22, at.y + 22), icon, 16,
                     pal.icon, false);
    dl->AddText(ImVec2(at.x + 30, at.y + (28 - ImGui::GetFontSize()) * 0.5f),
                look::to_toolkit_colour(pal.text), text.c_str());
    if (active) {
        look::icon_image(dl, ImVec2(at.x + 160, at.y + 7), ImVec2(at.x + 174, at.y + 21), "check",
                         14, pal.accent, false);
    }
    ImGui::PopID();
    return clicked;
}

}  // namespace

std::optional<std::string> quick_tools_bar(desktop_ui::AppState& state) {
    std::optional<std::string> command;
    const look::ThemePalette pal = look::current_theme();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    const auto buttons = desktop_ui::quick_tool_buttons(state.quick_tool, state.quick_tool_detail,
                                                        state.last_comment_tools);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const auto& b = buttons[i];
        const std::string icon(b.icon);
        const std::string hover(tr(b.hover));
        ImGui::PushID(static_cast<int>(i));
        const bool primary = look::icon_button(icon.c_str(), 32, b.selected, hover.c_str());
        const bool secondary = ImGui::IsItemClicked(ImGuiMouseButton_Right);
        const ImVec2 min = ImGui::GetItemRectMin();
        const ImVec2 max = ImGui::GetItemRectMax();
        if (b.has_menu) {
            ImGui::GetWindowDrawList()->AddTriangleFilled(
                ImVec2(max.x - 4, max.y - 4), ImVec2(max.x - 9, max.y - 4),
                ImVec2(max.x - 4, max.y - 9),
                look::to_toolkit_colour(b.selected ? pal.accent : pal.text_muted));
        }
        if (primary || secondary) {
            const auto click = desktop_ui::quick_button_click(b, primary, state.last_comment_tools);
            if (click.set_tool) state.quick_tool = *click.set_tool;
            if (click.command) command = std::string(*click.command);
            if (click.toggle_menu) {
                ImGui::SetNextWindowPos(ImVec2(max.x + 6, min.y));
                ImGui::OpenPopup("tool-menu");
            }
        }
        if (ImGui::BeginPopup("tool-menu")) {
            if (b.kind == desktop_ui::QuickButton::Kind::Group) {
                for (auto kind : desktop_ui::comment_group_members(b.group)) {
                    const auto& tool = desktop_ui::comment_tools()[kind];
                    const bool active = state.quick_tool == desktop_ui::kToolComment &&
                                        state.quick_tool_detail == kind;
                    if (menu_row(tool.icon, tool.label, active, pal)) {
                        command = std::string(tool.command);
                        ImGui::CloseCurrentPopup();
                    }
                }
            } else {
                for (auto sub : desktop_ui::kFillSignMenuOrder) {
                    const auto& tool = desktop_ui::fill_sign_tools()[sub];
                    const bool active = state.quick_tool == desktop_ui::kToolFillSign &&
                                        state.quick_tool_detail == sub;
                    if (menu_row(tool.icon, tool.label, active, pal)) {
                        command = std::string(tool.command);
                        ImGui::CloseCurrentPopup();
                    }
                }
            }
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    if (desktop_ui::shows_fill_text_size(state.quick_tool, state.quick_tool_detail)) {
        ImGui::TextUnformatted(std::string(tr("Font size:")).c_str());
        ImGui::PushItemWidth(64);
        const double lo = desktop_ui::kMinFillTextSize, hi = desktop_ui::kMaxFillTextSize;
        double size = state.settings.fill_text_size;
        if (ImGui::DragScalar("##fill-text-size", ImGuiDataType_Double, &size, 0.25f, &lo, &hi,
                              "%.2f pt", ImGuiSliderFlags_AlwaysClamp)) {
            state.settings.fill_text_size = std::clamp(size, lo, hi);
        }
        ImGui::PopItemWidth();
    }
    ImGui::PopStyleVar();
    return command;
}

}  // namespace ui_imgui::panels
