#include "ui-imgui/look/containers.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>

#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

namespace {
constexpr int kFramedColours = 2;
constexpr int kFramedVars = 3;
constexpr int kDialogColours = 4;
constexpr int kDialogVars = 3;
}  // namespace

bool begin_framed_panel(const char* id) {
    const ThemePalette p = current_theme();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, to_toolkit_colour(p.panel_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, to_toolkit_colour(p.divider));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10, 10));
    const bool open =
        ImGui::BeginChild(id, ImVec2(0, 0), true, ImGuiWindowFlags_AlwaysUseWindowPadding);
    // The toolkit pads evenly: the extra left and top margins come from the cursor.
    ImGui::Indent(4);
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + 2);
    return open;
}

void end_framed_panel() {
    ImGui::Unindent(4);
    ImGui::EndChild();
    ImGui::PopStyleVar(kFramedVars);
    ImGui::PopStyleColor(kFramedColours);
}

void push_dialog_body_style() {
    const ThemePalette p = current_theme();
    ImGui::PushStyleColor(ImGuiCol_Border, to_toolkit_colour(p.border));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, to_toolkit_colour(p.hover_bg));
    ImGui::PushStyleColor(ImGuiCol_Button, to_toolkit_colour(p.field_bg));
    ImGui::PushStyleColor(ImGuiCol_NavHighlight, to_toolkit_colour(p.accent));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 4);
    const float pad_y = std::max(0.0f, (30.0f - ImGui::GetFontSize()) * 0.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding,
                        ImVec2(ImGui::GetStyle().FramePadding.x, pad_y));
}

void pop_dialog_body_style() {
    ImGui::PopStyleVar(kDialogVars);
    ImGui::PopStyleColor(kDialogColours);
}

bool begin_full_scroll_area(const char* id) {
    return ImGui::BeginChild(id, ImGui::GetContentRegionAvail(), false);
}

void end_full_scroll_area() {
    ImGui::EndChild();
}

}  // namespace ui_imgui::look
