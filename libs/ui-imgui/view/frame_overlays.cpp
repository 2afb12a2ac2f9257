#include "ui-imgui/view/frame_overlays.h"

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

namespace {

ImU32 rgba_colour(std::uint32_t rgba) {
    return IM_COL32(rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
}

}  // namespace

std::optional<dv::InfoBarButton> draw_info_bar(const dv::InfoBar& bar, desktop_ui::DocId doc) {
    const look::ThemePalette theme = look::current_theme();
    std::optional<dv::InfoBarButton> clicked;
    ImGui::PushID(("info-bar-" + std::to_string(doc)).c_str());
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {dv::kInfoBarMarginX, dv::kInfoBarMarginY});
    ImGui::PushStyleColor(ImGuiCol_ChildBg, look::to_toolkit_vec4(theme.sunken_bg));
    const float height = 28 + 2 * dv::kInfoBarMarginY;
    ImGui::BeginChild("info-bar", {0, height}, false,
                      ImGuiWindowFlags_AlwaysUseWindowPadding | ImGuiWindowFlags_NoScrollbar);
    ImDrawList* list = ImGui::GetWindowDrawList();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const look::Rgba tint = bar.accent
                                ? look::Rgba{static_cast<std::uint8_t>(*bar.accent >> 24),
                                             static_cast<std::uint8_t>(*bar.accent >> 16),
                                             static_cast<std::uint8_t>(*bar.accent >> 8), 255}
                                : theme.icon;
    if (bar.accent) {
        list->AddRectFilled({at.x - dv::kInfoBarMarginX, at.y - dv::kInfoBarMarginY},
                            {at.x - dv::kInfoBarMarginX + 3, at.y + 28 + dv::kInfoBarMarginY},
                            rgba_colour(*bar.accent));
    }
    look::icon_image(list, at, {at.x + 18, at.y + 28}, bar.icon, 16, tint, look::interface_rtl());
    ImGui::SetCursorScreenPos({at.x + 26, at.y + 6});
    ImGui::TextUnformatted(bar.message.c_str());
    for (std::size_t i = 0; i < bar.buttons.size(); ++i) {
        ImGui::SameLine();
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() - 6);
        const bool clicked_now =
            bar.buttons[i] == dv::InfoBarButton::Dismiss && bar.kind == dv::InfoBarKind::General
                ? look::icon_button("x", 16, false, "Dismiss")
                : look::accent_button(bar.labels[i], bar.buttons[i] == dv::InfoBarButton::Reload);
        if (clicked_now && !clicked) clicked = bar.buttons[i];
    }
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    ImGui::PopID();
    return clicked;
}

void draw_hover_tip(const std::string& text, ImVec2 point) {
    ImGui::SetNextWindowPos({point.x + kHoverTipOffsetX, point.y + kHoverTipOffsetY});
    const ImGuiWindowFlags flags = ImGuiWindowFlags_Tooltip | ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGui::GetStyle().WindowPadding);
    ImGui::Begin(kHoverTipId, nullptr, flags);
    // Wraps only what runs past the width; short text keeps its own width.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + kHoverTipWrap);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    ImGui::End();
    ImGui::PopStyleVar();
}

void draw_find_bar_area(ImVec2 region_min, ImVec2 region_max, bool dark,
                        const std::function<void()>& contents) {
    (void)region_min;
    const look::ThemePalette theme = look::current_theme();
    ImGui::SetNextWindowPos({region_max.x - 18, region_min.y + 12}, ImGuiCond_Always, {1, 0});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {10, 6});
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, look::to_toolkit_vec4(theme.panel_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, look::to_toolkit_vec4(theme.border));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_AlwaysAutoResize;
    ImGui::Begin(kFindBarId, nullptr, flags);
    (void)dark;  // the popup shadow follows the theme through the look's shadow pass
    if (contents) contents();
    ImGui::End();
    ImGui::PopStyleColor(2);
    ImGui::PopStyleVar(3);
}

std::optional<dv::SelectionAction> draw_selection_bar(
    const dv::SelectionBarPlacement& at, const std::vector<dv::SelectionBarButton>& buttons,
    desktop_ui::DocId doc) {
    std::optional<dv::SelectionAction> clicked;
    const std::string id = "text-selection-actions##" + std::to_string(doc);
    ImGui::SetNextWindowPos({at.position.x, at.position.y});
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin(id.c_str(), nullptr, flags);
    bool first = true;
    for (const auto& button : buttons) {
        if (!first) ImGui::SameLine();
        first = false;
        ImGui::BeginDisabled(!button.enabled);
        const std::string label(desktop_ui::tr(button.label));
        if (look::accent_button(label, false) && button.enabled && !clicked)
            clicked = button.action;
        ImGui::EndDisabled();
    }
    ImGui::End();
    return clicked;
}

void draw_drop_indicator(ImDrawList* list, const dv::DropIndicator& indicator, ImVec2 grid_min,
                         ImVec2 grid_max) {
    const look::ThemePalette theme = look::current_theme();
    const ImU32 accent = look::to_toolkit_colour(theme.accent);
    list->PushClipRect({grid_min.x + 2, grid_min.y + 2}, {grid_max.x - 2, grid_max.y - 2}, true);
    if (indicator.line) {
        const auto& l = *indicator.line;
        list->AddRectFilled({l.min_x, l.min_y}, {l.max_x, l.max_y}, accent);
    }
    if (indicator.badge) {
        const ImVec2 c{indicator.badge->x, indicator.badge->y};
        list->AddCircleFilled(c, dv::kDropBadgeRadius, accent);
        list->AddLine({c.x - 4, c.y}, {c.x + 4, c.y}, IM_COL32_WHITE, 1.5f);
        list->AddLine({c.x, c.y - 4}, {c.x, c.y + 4}, IM_COL32_WHITE, 1.5f);
    }
    list->PopClipRect();
}

}  // namespace ui_imgui
