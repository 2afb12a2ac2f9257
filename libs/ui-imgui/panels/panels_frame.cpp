#include "ui-imgui/panels/panels_frame.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/panels/attachment_actions.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/panels/home_page_view.h"
#include "ui-imgui/panels/rail_view.h"

namespace ui_imgui::panels {

PanelsMemory& panels_memory() {
    static PanelsMemory memory;
    return memory;
}

void draw_home_area(desktop_ui::AppState& state, ImVec2 min, ImVec2 max,
                    const std::function<void(double)>& repaint) {
    PanelsMemory& memory = panels_memory();
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(36, 28));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(0, 0, 0, 0));
    HomeFollowUp out;
    if (ImGui::BeginChild("kv-home-page", ImVec2(max.x - min.x, max.y - min.y), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        out = home_page(state, memory.folders, ImGui::GetTime());
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (repaint) {
        // A running scan shows its result as soon as it is in; the next scan
        // is due five seconds after this one started.
        repaint(memory.folders.scan ? 0.1 : desktop_ui::kFolderScanInterval);
    }
    if (out.open_path) desktop_ui::open_document_path(state, *out.open_path);
    if (out.command) state.queued_commands.push_back({*out.command, std::nullopt});
    if (out.open_file_dialog) state.queued_commands.push_back({"file.open", std::nullopt});
    if (out.pick_folder) state.queued_commands.push_back({"file.pin_folder", std::nullopt});
}

void draw_rail_area(
    desktop_ui::AppState& state, ImVec2 min, ImVec2 max, bool inspector_visible,
    std::function<std::optional<std::string>(const desktop_ui::DocView&)> page_display_menu) {
    desktop_ui::DocView* view = desktop_ui::active_view(state);
    desktop_ui::AppDocument* doc = desktop_ui::active_document(state);
    if (!view || !doc) return;
    const auto& s = doc->doc.inspection;
    RailInputs inputs;
    inputs.inspector_visible = inspector_visible;
    inputs.page_display_menu = std::move(page_display_menu);
    for (const auto& c : s.comments) inputs.content.top_level_comments += c.in_reply_to ? 0 : 1;
    inputs.content.bookmarks = s.outline.size();
    inputs.content.pages = s.pages.size();
    inputs.content.fields = s.fields.size();
    inputs.content.layers = s.layers.size();
    inputs.content.attachments = s.attachments.size();
    for (const auto& page : s.pages) inputs.page_labels.push_back(page.label);
    const look::ThemePalette pal = look::current_theme();
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 8));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, look::to_toolkit_vec4(pal.panel_bg));
    RailOutcome out;
    if (ImGui::BeginChild("rail", ImVec2(max.x - min.x, max.y - min.y), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar)) {
        out = side_panel_rail(state.workspace, *view, inputs);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (out.command) state.queued_commands.push_back({*out.command, std::nullopt});
}

void draw_inspector_area(desktop_ui::AppState& state, ImVec2 min, ImVec2 max,
                         const BodyHook& other_bodies, const RepaintRequest& repaint) {
    const look::ThemePalette pal = look::current_theme();
    ImGui::SetCursorScreenPos(min);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14, 12));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, look::to_toolkit_vec4(pal.panel_bg));
    InspectorFollowUp out;
    if (ImGui::BeginChild("kv-inspector", ImVec2(max.x - min.x, max.y - min.y), false,
                          ImGuiWindowFlags_AlwaysUseWindowPadding)) {
        out = side_panel_content(state, panels_memory().side, other_bodies);
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (out.edit) {
        if (desktop_ui::DocView* view = desktop_ui::active_view(state))
            view->pending_edit = std::move(out.edit);
    }
    if (out.command) state.queued_commands.push_back({*out.command, std::nullopt});
    if (out.repaint && repaint) repaint(1.0 / 60.0);
    if (out.attachment_request) desktop_ui::attachment_open_or_save(state, *out.attachment_request);
}

}  // namespace ui_imgui::panels
