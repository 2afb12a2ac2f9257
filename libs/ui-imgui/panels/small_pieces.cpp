#include "ui-imgui/panels/small_pieces.h"

#include <algorithm>
#include <string>

#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::panels {

bool labelled_icon_button(const char* icon, std::string_view label, bool enabled) {
    const std::string hover(label);
    ImGui::BeginDisabled(!enabled);
    // The look draws the icon at half the button's size.
    const bool clicked = look::icon_button(icon, 36, false, hover.c_str());
    ImGui::EndDisabled();
    return clicked && enabled;
}

bool icon_text_button_small(std::string_view icon, std::string_view label) {
    return look::icon_text_button(icon, label, 26, 15);
}

void synced_preview_panes(PreviewPanes& panes, int count, float height, float zoom_factor,
                          const std::function<void(int pane)>& draw) {
    count = std::clamp(count, 1, 2);
    const bool syncing = zoom_factor == 1.0f;
    const ImVec2 pointer = ImGui::GetIO().MousePos;
    ImRect lead_area = panes.rects[1];
    lead_area.Expand(kPreviewPaneLeadMargin);
    const int leader = count == 2 && lead_area.Contains(pointer) ? 1 : 0;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float width = std::max(
        1.0f, (ImGui::GetContentRegionAvail().x - spacing * static_cast<float>(count - 1)) /
                  static_cast<float>(count));
    static constexpr std::array<const char*, 2> kIds = {"preview-pane-before",
                                                        "preview-pane-after"};
    for (int i = 0; i < count; ++i) {
        if (i > 0) ImGui::SameLine();
        ImGui::BeginChild(kIds[static_cast<std::size_t>(i)], ImVec2(width, height), true,
                          ImGuiWindowFlags_HorizontalScrollbar);
        if (syncing && i != leader &&
            (ImGui::GetScrollX() != panes.scroll.x || ImGui::GetScrollY() != panes.scroll.y)) {
            ImGui::SetScrollX(panes.scroll.x);
            ImGui::SetScrollY(panes.scroll.y);
        }
        const ImVec2 origin = ImGui::GetCursorPos();
        draw(i);
        // However small the content, the pane can be scrolled over 64 x 64.
        const ImVec2 end = ImGui::GetCursorPos();
        ImGui::SetCursorPos(origin);
        ImGui::Dummy(ImVec2(kPreviewPaneMinContent, kPreviewPaneMinContent));
        ImGui::SetCursorPos(ImVec2(origin.x, std::max(end.y, ImGui::GetCursorPos().y)));
        if (syncing && i == leader) {
            panes.scroll.x = std::clamp(ImGui::GetScrollX(), 0.0f, ImGui::GetScrollMaxX());
            panes.scroll.y = std::clamp(ImGui::GetScrollY(), 0.0f, ImGui::GetScrollMaxY());
        }
        const ImGuiWindow* window = ImGui::GetCurrentWindow();
        panes.rects[static_cast<std::size_t>(i)] = window->Rect();
        ImGui::EndChild();
    }
}

}  // namespace ui_imgui::panels
