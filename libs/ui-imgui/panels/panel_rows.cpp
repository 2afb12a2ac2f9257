#include "ui-imgui/panels/panel_rows.h"

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::panels {

RowHit clickable_row(const char* str_id, float height, std::string_view label, const char* role,
                     float width, std::optional<desktop_ui::Toggled> toggled) {
    RowHit row;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return row;
    const ImGuiID id = window->GetID(str_id);
    const ImVec2 pos = window->DC.CursorPos;
    const float w = width > 0 ? width : ImGui::GetContentRegionAvail().x;
    row.rect = ImRect(pos, ImVec2(pos.x + std::max(w, 1.0f), pos.y + height));
    ImGui::ItemSize(row.rect);
    if (!ImGui::ItemAdd(row.rect, id)) return row;
    bool held = false;
    row.clicked = ImGui::ButtonBehavior(row.rect, id, &row.hovered, &held,
                                        ImGuiButtonFlags_PressedOnClickRelease);
    row.double_clicked = row.hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
    look::record_widget(
        id, {role, std::string(label), row.rect.Min, row.rect.Max, false, true, toggled});
    const auto anim = look::chrome_button_anim(id, row.hovered, held);
    row.hover = anim.hover;
    row.press = anim.down;
    if (row.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return row;
}

void row_background(ImDrawList* list, const RowHit& row, const look::ThemePalette& palette,
                    float radius) {
    const look::Rgba fill = look::lerp(look::lerp(look::kTransparent, palette.hover_bg, row.hover),
                                       palette.pressed_bg, row.press);
    if (fill.a != 0)
        list->AddRectFilled(row.rect.Min, row.rect.Max, look::to_toolkit_colour(fill), radius);
}

void card_begin(float margin) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->ChannelsSplit(2);
    dl->ChannelsSetCurrent(1);
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(ImGui::GetContentRegionAvail().x, margin));
    ImGui::Indent(margin);
}

void card_end(look::Rgba fill, look::Rgba outline, float radius, float margin) {
    ImGui::Unindent(margin);
    ImGui::Dummy(ImVec2(0, margin - ImGui::GetStyle().ItemSpacing.y));
    ImGui::EndGroup();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->ChannelsSetCurrent(0);
    const ImVec2 min = ImGui::GetItemRectMin();
    const ImVec2 max = ImGui::GetItemRectMax();
    dl->AddRectFilled(min, max, look::to_toolkit_colour(fill), radius);
    dl->AddRect(min, max, look::to_toolkit_colour(outline), radius, 0, 1);
    dl->ChannelsMerge();
}

void styled_label(std::string_view text, std::string_view family, float size, look::Rgba colour,
                  bool wrap) {
    const look::TextStyle style{family, size};
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    if (wrap && (look::needs_shaping(text) || look::has_rtl_char(text))) {
        // The toolkit draws characters one by one from its atlas: text that
        // needs shaping (Arabic, Thai, Indic scripts) is wrapped and drawn by the look.
        look::rtl_wrap_layout(text, style, look::to_toolkit_colour(colour), false);
        return;
    }
    if (wrap) {
        // Wrapped text goes through the toolkit's own wrapping at the body size.
        ImGui::PushStyleColor(ImGuiCol_Text, look::to_toolkit_vec4(colour));
        ImGui::PushTextWrapPos(0.0f);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        look::record_widget(window->GetID(text.data(), text.data() + text.size()),
                            {"Label", std::string(text), ImGui::GetItemRectMin(),
                             ImGui::GetItemRectMax(), false, false});
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
        return;
    }
    const ImVec2 pos = window->DC.CursorPos;
    const ImVec2 size_px(look::text_width(text, style), look::text_height(style));
    const ImRect bb(pos, ImVec2(pos.x + size_px.x, pos.y + size_px.y));
    ImGui::ItemSize(bb);
    const ImGuiID id = window->GetID(text.data(), text.data() + text.size());
    if (!ImGui::ItemAdd(bb, id)) return;
    look::draw_text(window->DrawList, pos, text, style, look::to_toolkit_colour(colour));
    look::record_widget(id, {"Label", std::string(text), bb.Min, bb.Max, false, false});
}

bool recorded_menu_item(const std::string& label, bool selected) {
    const bool chosen = ImGui::MenuItem(label.c_str(), nullptr, selected);
    look::record_widget(ImGui::GetItemID(),
                        {"MenuItem", label, ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false,
                         true, std::nullopt, selected});
    return chosen;
}

void empty_panel_message(std::string_view icon, std::string_view english_message) {
    const look::ThemePalette pal = look::current_theme();
    ImGui::Dummy(ImVec2(0, 40));
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const float avail = ImGui::GetContentRegionAvail().x;
    const ImVec2 pos = window->DC.CursorPos;
    const ImVec2 icon_min(pos.x + (avail - 36) * 0.5f, pos.y);
    look::icon_image(window->DrawList, icon_min, ImVec2(icon_min.x + 36, icon_min.y + 36), icon, 36,
                     pal.text_muted, look::interface_rtl());
    ImGui::Dummy(ImVec2(avail, 36));
    ImGui::Dummy(ImVec2(0, 8));
    const std::string message(desktop_ui::tr(english_message));
    const look::TextStyle style{look::kProportional, 13};
    const float w = look::text_width(message, style);
    const ImVec2 at(window->DC.CursorPos.x + std::max(0.0f, (avail - w) * 0.5f),
                    window->DC.CursorPos.y);
    ImGui::ItemSize(ImRect(at, ImVec2(at.x + w, at.y + look::text_height(style))));
    look::draw_text(window->DrawList, at, message, style,
                    look::to_toolkit_colour(pal.text_secondary));
    look::record_widget(
        window->GetID(message.c_str()),
        {"Label", message, at, ImVec2(at.x + w, at.y + look::text_height(style)), false, false});
}

}  // namespace ui_imgui::panels
