#include "ui-imgui/shell/open_dialog.h"

#include <imgui.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/shell/draw_interface.h"

namespace ui_imgui {
namespace {

constexpr const char* kPopupId = "kv-open-dialog";

desktop_ui::WidgetNode button_node(const std::string& label) {
    desktop_ui::WidgetNode n;
    n.role = "Button";
    n.label = label;
    n.supports_click = true;
    n.supports_focus = true;
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    n.bounds = desktop_ui::WidgetBounds{min.x, min.y, max.x, max.y};
    return n;
}

}  // namespace

void draw_open_dialog(desktop_ui::AppState& state, desktop_ui::WidgetTreeBuilder& tree) {
    if (!state.dialog) return;
    if (!ImGui::IsPopupOpen(kPopupId)) ImGui::OpenPopup(kPopupId);
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5F, io.DisplaySize.y * 0.5F),
                            ImGuiCond_Always, ImVec2(0.5F, 0.5F));
    ImGui::SetNextWindowSize(ImVec2(420, 0));
    if (!ImGui::BeginPopupModal(kPopupId, nullptr,
                                ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize)) {
        return;
    }
    const std::string title(desktop_ui::tr("Not available yet"));
    desktop_ui::WidgetNode dialog;
    dialog.role = "Dialog";
    dialog.label = title;
    dialog.description = std::string(desktop_ui::debug_form(*state.dialog, state.dialog_detail));
    tree.open(widget_id(kPopupId), std::move(dialog));
    ImGui::TextUnformatted(title.c_str());
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::PushTextWrapPos(0.0F);
    ImGui::TextUnformatted(
        std::string(desktop_ui::tr("This dialog is not part of this build yet.")).c_str());
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    const std::string close(desktop_ui::tr("Close"));
    bool closed = ImGui::Button((close + "##kv-open-dialog-close").c_str());
    tree.add(widget_id("kv-open-dialog-close"), button_node(close));
    if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false)) closed = true;
    if (closed) {
        state.dialog.reset();
        state.dialog_detail = 0;
        ImGui::CloseCurrentPopup();
    }
    tree.close();
    ImGui::EndPopup();
}

}  // namespace ui_imgui
