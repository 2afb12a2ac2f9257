#include "ui-imgui/look/list_rows.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::look {

bool two_line_row(std::string_view title, std::string_view subtitle, bool enabled, bool selected) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const ThemePalette p = current_theme();
    const ImGuiID id = window->GetID(title.data(), title.data() + title.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + ImGui::GetContentRegionAvail().x, pos.y + 46));
    ImGui::ItemSize(bb);
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held) && enabled;
    record_widget(id, {"ListItem", std::string(title), bb.Min, bb.Max, !enabled, true, std::nullopt,
                       selected});
    ImDrawList* dl = window->DrawList;
    if (selected || hovered) dl->AddRectFilled(bb.Min, bb.Max, to_toolkit_colour(p.hover_bg), 5);
    ImRect area(ImVec2(bb.Min.x + 8, bb.Min.y), ImVec2(bb.Max.x - 8, bb.Max.y));
    area.ClipWith(window->ClipRect);
    dl->PushClipRect(area.Min, area.Max, true);
    const bool rtl = interface_rtl();
    const TextStyle title_style{kMedium, 13};
    const TextStyle sub_style{kProportional, 11};
    auto x_for = [&](std::string_view text, const TextStyle& style) {
        return rtl ? bb.Max.x - 8 - text_width(text, style) : bb.Min.x + 8;
    };
    draw_text(dl, ImVec2(x_for(title, title_style), bb.Min.y + 4), title, title_style,
              to_toolkit_colour(enabled ? p.text : p.text_muted));
    draw_text(dl, ImVec2(x_for(subtitle, sub_style), bb.Min.y + 25), subtitle, sub_style,
              to_toolkit_colour(p.text_secondary));
    dl->PopClipRect();
    const std::string tip = std::string(title) + "\n" + std::string(subtitle);
    delayed_tooltip(tip.c_str());
    return pressed;
}

void secondary_note(std::string_view text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const ThemePalette p = current_theme();
    const TextStyle style{kProportional, 13};
    ImFont* font = ImGui::GetFont();
    const ImVec2 size =
        font->CalcTextSizeA(style.size, FLT_MAX, 0, text.data(), text.data() + text.size());
    const ImVec2 pos = window->DC.CursorPos;
    const ImRect bb(pos, ImVec2(pos.x + ImGui::GetContentRegionAvail().x, pos.y + size.y + 8));
    ImGui::ItemSize(bb);
    const ImGuiID id = window->GetID(text.data(), text.data() + text.size());
    if (!ImGui::ItemAdd(bb, 0)) return;
    record_widget(
        id, {"Label", std::string(text), bb.Min, bb.Max, false, false, std::nullopt, std::nullopt});
    const float x = interface_rtl() ? bb.Max.x - 8 - size.x : bb.Min.x + 8;
    window->DrawList->AddText(font, style.size, ImVec2(x, bb.Min.y + 4),
                              to_toolkit_colour(p.text_secondary), text.data(),
                              text.data() + text.size());
}

bool page_gap_marker(unsigned gap_index, float x, float y, float row_height,
                     std::string_view hover_text, const ThemePalette& p) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    ImGui::PushID("org-gap");
    const ImGuiID id = window->GetID(static_cast<int>(gap_index));
    ImGui::PopID();
    ImRect hit(ImVec2(x - 11, y - 11), ImVec2(x + 11, y + 11));
    hit.ClipWith(window->ClipRect);
    if (!ImGui::ItemAdd(hit, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(hit, id, &hovered, &held);
    record_widget(id, {"Button", std::string(hover_text), hit.Min, hit.Max, false, true,
                       std::nullopt, std::nullopt});
    ImDrawList* dl = window->DrawList;
    Rgba plus = p.text_secondary;
    if (!hovered) {
        dl->AddCircleFilled(ImVec2(x, y), 9, to_toolkit_colour(p.panel_bg));
        dl->AddCircle(ImVec2(x, y), 9, to_toolkit_colour(p.border), 0, 1);
    } else {
        dl->AddLine(ImVec2(x, y - row_height / 2), ImVec2(x, y + row_height / 2),
                    to_toolkit_colour(p.accent), 3);
        dl->AddCircleFilled(ImVec2(x, y), 9, to_toolkit_colour(p.accent));
        dl->AddCircle(ImVec2(x, y), 9, to_toolkit_colour(p.accent), 0, 1);
        plus = kWhite;
    }
    dl->AddLine(ImVec2(x - 4, y), ImVec2(x + 4, y), to_toolkit_colour(plus), 1.5f);
    dl->AddLine(ImVec2(x, y - 4), ImVec2(x, y + 4), to_toolkit_colour(plus), 1.5f);
    const std::string tip(hover_text);
    delayed_tooltip(tip.c_str());
    return pressed;
}

std::optional<std::string_view> dialog_action_row(
    std::string_view primary, std::pair<std::string_view, std::string_view> further) {
    std::optional<std::string_view> chosen;
    const bool rtl = interface_rtl();
    const std::string_view labels[] = {primary, further.first, further.second};
    // Widths first, so the row can be laid out from its trailing edge.
    float widths[3];
    for (int i = 0; i < 3; ++i)
        widths[i] = text_width(desktop_ui::tr(labels[i]), {kMedium, 12.5f}) + 26;
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float avail = ImGui::GetContentRegionAvail().x;
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    float edge = rtl ? start.x : start.x + avail;
    for (int i = 0; i < 3; ++i) {
        const float x = rtl ? edge : edge - widths[i];
        ImGui::SetCursorScreenPos(ImVec2(x, start.y));
        ImGui::PushID(labels[i].data(), labels[i].data() + labels[i].size());
        if (accent_button(desktop_ui::tr(labels[i]), i == 0)) chosen = labels[i];
        ImGui::PopID();
        edge = rtl ? edge + widths[i] + spacing : edge - widths[i] - spacing;
    }
    ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + 28 + ImGui::GetStyle().ItemSpacing.y));
    ImGui::Dummy(ImVec2(0, 0));
    return chosen;
}

}  // namespace ui_imgui::look
