#include "ui-imgui/panels/document_history_view.h"

#include <imgui.h>

#include "desktop-ui/panels/document_history.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::panels {

void revision_buttons(std::uint32_t revision_count, std::optional<std::uint32_t>& view_request) {
    const std::string count = std::to_string(revision_count);
    ImGui::TextUnformatted(count.c_str());
    look::record_widget(ImGui::GetID("revision-count"), {"Label", count, ImGui::GetItemRectMin(),
                                                         ImGui::GetItemRectMax(), false, false});
    const std::string hover(desktop_ui::tr("Open the file as it was saved then"));
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    for (const std::uint32_t n : desktop_ui::revision_buttons_shown(revision_count)) {
        const std::string label = desktop_ui::view_revision_label(n);
        // Wrap before a button that would run past the row's end.
        const float needed = ImGui::CalcTextSize(label.c_str()).x + 26;
        const float line_end = ImGui::GetItemRectMax().x + spacing + needed;
        const float region_end = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
        if (line_end <= region_end) ImGui::SameLine();
        ImGui::PushID(static_cast<int>(n));
        if (look::accent_button(label, false)) view_request = n;
        look::delayed_tooltip(hover.c_str());
        ImGui::PopID();
    }
}

void repair_log_section(const std::vector<std::string>& repair_log) {
    const std::string title(desktop_ui::tr("Repair log"));
    const bool open = ImGui::CollapsingHeader(title.c_str());
    look::record_widget(ImGui::GetItemID(), {"Button", title, ImGui::GetItemRectMin(),
                                             ImGui::GetItemRectMax(), false, true});
    if (!open) return;
    ImGui::PushTextWrapPos(0.0f);
    for (std::size_t i = 0; i < repair_log.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        ImGui::TextUnformatted(repair_log[i].c_str());
        look::record_widget(ImGui::GetID("line"), {"Label", repair_log[i], ImGui::GetItemRectMin(),
                                                   ImGui::GetItemRectMax(), false, false});
        ImGui::PopID();
    }
    ImGui::PopTextWrapPos();
}

}  // namespace ui_imgui::panels
