#include "ui-imgui/parts/page_display_menu.h"

#include "desktop-ui/translate.h"

namespace ui_imgui::parts {

std::optional<std::string> page_display_menu(const desktop_ui::DocView& view, ImU32 label_colour) {
    using desktop_ui::tr;
    std::optional<std::string> chosen;
    ImGui::PushStyleColor(ImGuiCol_Text, label_colour);
    ImGui::TextUnformatted(std::string(tr("Page display")).c_str());
    ImGui::PopStyleColor();
    const bool two_up = view.layout == desktop_ui::view::PageLayout::TwoUp;
    // Chosen also when already selected: the command decides what that means.
    if (ImGui::Selectable(std::string(tr("Single page")).c_str(), !two_up,
                          ImGuiSelectableFlags_DontClosePopups))
        chosen = "view.layout.single";
    if (ImGui::Selectable(std::string(tr("Two-page view")).c_str(), two_up,
                          ImGuiSelectableFlags_DontClosePopups))
        chosen = "view.layout.two_up";
    ImGui::Separator();
    // The boxes work on copies: the view changes only when the command runs.
    bool continuous = view.continuous;
    if (ImGui::Checkbox(std::string(tr("Continuous scrolling")).c_str(), &continuous))
        chosen = "view.continuous";
    bool cover = view.two_up_cover;
    ImGui::BeginDisabled(!two_up);
    if (ImGui::Checkbox(std::string(tr("Show cover page in two-page view")).c_str(), &cover))
        chosen = "view.layout.cover";
    ImGui::EndDisabled();
    if (chosen) ImGui::CloseCurrentPopup();
    return chosen;
}

}  // namespace ui_imgui::parts
