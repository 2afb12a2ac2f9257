#include "ui-imgui/look/licences_panel.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::look {

bool licences_panel(std::span<const LicenceEntry> entries, bool english) {
    const bool rtl = !english;
    const std::string_view title =
        english ? "Open-source licences"
                : "\xD8\xAA\xD8\xB1\xD8\xA7\xD8\xAE\xD9\x8A\xD8\xB5 \xD8\xA7\xD9\x84\xD8\xA8"
                  "\xD8\xB1\xD9\x85\xD8\xAC\xD9\x8A\xD8\xA7\xD8\xAA \xD9\x85\xD9\x81\xD8\xAA"
                  "\xD9\x88\xD8\xAD\xD8\xA9 \xD8\xA7\xD9\x84\xD9\x85\xD8\xB5\xD8\xAF\xD8\xB1";
    const std::string_view hint =
        english ? "Select text to copy."
                : "\xD8\xAD\xD8\xAF\xD9\x91\xD8\xAF \xD8\xA7\xD9\x84\xD9\x86\xD8\xB5 "
                  "\xD9\x84\xD9\x86\xD8\xB3\xD8\xAE\xD9\x87.";
    const std::string_view copy =
        english ? "Copy all" : "\xD9\x86\xD8\xB3\xD8\xAE \xD8\xA7\xD9\x84\xD9\x83\xD9\x84";

    rtl_label(title, rtl, TextStyle{kProportional, 18}, ColourRole::Strong, rtl ? 2 : 0);

    // The hint at the reading start, the button at the far end of one row.
    const float row_h = ImGui::GetFrameHeight();
    const float avail = ImGui::GetContentRegionAvail().x;
    const float button_w =
        std::max(84.0f, ImGui::CalcTextSize(std::string(copy).c_str()).x + 20.0f);
    const ImVec2 row = ImGui::GetCursorScreenPos();
    bool copied = false;
    const float hint_w = std::max(avail - button_w - 8, 10.0f);
    ImGui::SetCursorScreenPos(ImVec2(rtl ? row.x + avail - hint_w : row.x, row.y));
    ImGui::BeginChild("##licence-hint", ImVec2(hint_w, row_h), false, ImGuiWindowFlags_NoScrollbar);
    rtl_label(hint, rtl, TextStyle{kProportional, 11}, ColourRole::Weak, rtl ? 2 : 0);
    ImGui::EndChild();
    ImGui::SetCursorScreenPos(ImVec2(rtl ? row.x : row.x + avail - button_w, row.y));
    if (rtl_button(copy, rtl, ButtonKind::Normal, 84, 28)) {
        ImGui::SetClipboardText(licences_copy_text(entries).c_str());
        copied = true;
    }
    ImGui::SetCursorScreenPos(
        ImVec2(row.x, row.y + std::max(row_h, 28.0f) + ImGui::GetStyle().ItemSpacing.y));

    const float content_h = ImGui::GetCurrentWindow()->ContentRegionRect.GetHeight();
    ImGui::BeginChild("##licence-list", ImVec2(0, licence_list_height(content_h)), false);
    for (size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::TextUnformatted(entries[i].name.c_str());
        // A read-only multi-line field: its text can be selected and copied.
        const auto& text = entries[i].licence;
        const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
        ImGui::InputTextMultiline(
            "##licence", const_cast<char*>(text.c_str()), text.size() + 1,
            ImVec2(-1, std::min(lines, 12.0f) * ImGui::GetTextLineHeight() + 8),
            ImGuiInputTextFlags_ReadOnly);
        record_widget(
            GImGui->LastItemData.ID,
            {"TextInput", entries[i].name, GImGui->LastItemData.Rect.Min,
             GImGui->LastItemData.Rect.Max, false, true, std::nullopt, std::nullopt, std::nullopt});
        ImGui::Separator();
        ImGui::PopID();
    }
    ImGui::EndChild();
    return copied;
}

}  // namespace ui_imgui::look
