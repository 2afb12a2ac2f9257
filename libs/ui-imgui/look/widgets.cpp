#include "ui-imgui/look/widgets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/fonts_atlas.h"
#include "ui-imgui/look/glyph_text.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

namespace {

struct Reserved {
    ImGuiID id = 0;
    ImRect bb;
    bool visible = false;
    bool hovered = false;
    bool held = false;
    bool pressed = false;
    bool disabled = false;
};

Reserved reserve(std::string_view id_text, ImVec2 size, bool clickable = true) {
    Reserved r;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    r.id = window->GetID(id_text.data(), id_text.data() + id_text.size());
    const ImVec2 pos = window->DC.CursorPos;
    r.bb = ImRect(pos, ImVec2(pos.x + size.x, pos.y + size.y));
    ImGui::ItemSize(r.bb);
    r.visible = ImGui::ItemAdd(r.bb, clickable ? r.id : 0);
    r.disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    if (r.visible && clickable) {
        r.pressed = ImGui::ButtonBehavior(r.bb, r.id, &r.hovered, &r.held);
    } else if (r.visible) {
        r.hovered = ImGui::IsItemHovered();
    }
    return r;
}

ImU32 col(Rgba c) {
    return to_toolkit_colour(c);
}

ImVec2 centred_text(const ImRect& bb, float w, float h, float dy) {
    return ImVec2(std::round((bb.Min.x + bb.Max.x - w) * 0.5f),
                  std::round((bb.Min.y + bb.Max.y - h) * 0.5f) + dy);
}

void record_button(const Reserved& r, std::string_view label,
                   std::optional<bool> selected = std::nullopt, const char* role = "Button") {
    record_widget(r.id, {role, std::string(label), r.bb.Min, r.bb.Max, r.disabled, true,
                         std::nullopt, selected});
}

// Fill of the plain and accent pills.
Rgba pill_fill(const ThemePalette& p, bool accent, ButtonAnim a) {
    if (accent) return lerp(lerp(p.accent, p.accent_text, a.hover), darkened(p.accent), a.down);
    return lerp(lerp(p.raised_bg, p.hover_bg, a.hover), p.pressed_bg, a.down);
}

void border_inside(ImDrawList* dl, const ImRect& bb, Rgba c, float radius) {
    dl->AddRect(ImVec2(bb.Min.x + 0.5f, bb.Min.y + 0.5f), ImVec2(bb.Max.x - 0.5f, bb.Max.y - 0.5f),
                col(c), radius, 0, 1.0f);
}

}  // namespace

bool accent_button(std::string_view label, bool accent) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ThemePalette p = current_theme();
    const TextStyle style{kMedium, 12.5f};
    const float tw = text_width(label, style);
    const Reserved r = reserve(label, ImVec2(tw + 26, 28));
    if (!r.visible) return false;
    record_button(r, label);
    const ButtonAnim a = chrome_button_anim(r.id, r.hovered, r.held);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(r.bb.Min, r.bb.Max, col(pill_fill(p, accent, a)), 14);
    if (!accent) border_inside(dl, r.bb, p.border, 14);
    draw_text(dl, centred_text(r.bb, tw, text_height(style), a.down), label, style,
              col(accent ? kWhite : p.text));
    if (r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r.pressed;
}

bool icon_text_button(std::string_view icon, std::string_view label, float height,
                      float icon_size) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ThemePalette p = current_theme();
    const TextStyle style{kMedium, 13};
    const float tw = text_width(label, style);
    const Reserved r = reserve(label, ImVec2(tw + icon_size + 20, height));
    if (!r.visible) return false;
    record_button(r, label);
    const ButtonAnim a = chrome_button_anim(r.id, r.hovered, r.held);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const Rgba fill = lerp(lerp(kTransparent, p.hover_bg, a.hover), p.pressed_bg, a.down);
    if (fill.a) dl->AddRectFilled(r.bb.Min, r.bb.Max, col(fill), 6);
    const bool rtl = interface_rtl();
    const float cy = (r.bb.Min.y + r.bb.Max.y) * 0.5f;
    const float half = icon_size * 0.5f;
    const float box_x = rtl ? r.bb.Max.x - 6 - icon_size : r.bb.Min.x + 6;
    icon_image(dl, ImVec2(box_x, cy - half + a.down), ImVec2(box_x + icon_size, cy + half + a.down),
               icon, icon_size - 1, p.icon, rtl);
    const float ty = cy - text_height(style) * 0.5f + a.down;
    const float text_start = icon_size + 12;
    const float tx = rtl ? r.bb.Max.x - text_start - tw : r.bb.Min.x + text_start;
    draw_text(dl, ImVec2(tx, ty), label, style, col(p.text));
    if (r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r.pressed;
}

bool selectable_chip(std::string_view label, bool selected) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ThemePalette p = current_theme();
    const TextStyle style{selected ? kSemibold : kMedium, 13.5f};
    const float tw = text_width(label, style);
    const Reserved r = reserve(label, ImVec2(tw + 22, 48));
    if (!r.visible) return false;
    record_button(r, label, selected);
    const ButtonAnim a = chrome_button_anim(r.id, r.hovered, r.held);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 in0(r.bb.Min.x + 2, r.bb.Min.y + 9), in1(r.bb.Max.x - 2, r.bb.Max.y - 9);
    if (!selected) {
        const Rgba fill = lerp(lerp(kTransparent, p.hover_bg, a.hover), p.pressed_bg, a.down);
        if (fill.a) dl->AddRectFilled(in0, in1, col(fill), 6);
    } else if (a.down > 0.01f) {
        dl->AddRectFilled(in0, in1, col(scale(p.pressed_bg, a.down)), 6);
    }
    draw_text(dl, centred_text(r.bb, tw, text_height(style), a.down), label, style,
              col(selected ? p.text : p.text_secondary));
    if (selected)
        dl->AddRectFilled(ImVec2(r.bb.Min.x + 10, r.bb.Max.y - 2),
                          ImVec2(r.bb.Max.x - 10, r.bb.Max.y), col(p.accent), 1,
                          ImDrawFlags_RoundCornersTop);
    if (r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r.pressed;
}

bool icon_text_selectable(std::string_view icon, std::string_view label, bool selected) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ThemePalette p = current_theme();
    const TextStyle style{kMedium, 12.5f};
    const float tw = text_width(label, style);
    const Reserved r = reserve(label, ImVec2(tw + 46, 30));
    if (!r.visible) return false;
    record_button(r, label, selected);
    const ButtonAnim a = chrome_button_anim(r.id, r.hovered, r.held);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(r.bb.Min, r.bb.Max, col(pill_fill(p, selected, a)), 15);
    if (!selected) border_inside(dl, r.bb, p.border, 15);
    const bool rtl = interface_rtl();
    const float cy = (r.bb.Min.y + r.bb.Max.y) * 0.5f;
    const float box_x = rtl ? r.bb.Max.x - 12 - 16 : r.bb.Min.x + 12;
    const Rgba fg = selected ? kWhite : p.text;
    icon_image(dl, ImVec2(box_x, cy - 8 + a.down), ImVec2(box_x + 16, cy + 8 + a.down), icon, 15,
               fg, rtl);
    const float tx = rtl ? r.bb.Max.x - 34 - tw : r.bb.Min.x + 34;
    draw_text(dl, ImVec2(tx, cy - text_height(style) * 0.5f + a.down), label, style, col(fg));
    if (r.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    return r.pressed;
}

void section_heading(std::string_view english) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const ThemePalette p = current_theme();
    window->DC.CursorPos.y += 10;
    const std::string text(desktop_ui::tr(english));
    const TextStyle style{kSemibold, 10.5f, 0.6f};
    const float tw = text_width(text, style);
    const Reserved r = reserve(text, ImVec2(tw, text_height(style)), false);
    if (r.visible) {
        const float x = interface_rtl() ? window->WorkRect.Max.x - tw : r.bb.Min.x;
        draw_text(ImGui::GetWindowDrawList(), ImVec2(x, r.bb.Min.y), text, style,
                  col(p.text_muted));
        record_widget(
            r.id ? r.id : window->GetID(text.c_str()),
            {"Label", text, r.bb.Min, r.bb.Max, false, false, std::nullopt, std::nullopt});
    }
    window->DC.CursorPos.y += 2;
}

// ---------------------------------------------------------------------------------

namespace {
// Mirror of an x position about the centre of the current window's work area.
float mirror_x(float x) {
    const ImRect& area = ImGui::GetCurrentWindow()->WorkRect;
    return area.Min.x + area.Max.x - x;
}
}  // namespace

ImRect elide_to_width(ImDrawList* list, float x, float y, std::string_view text, TextStyle style,
                      ImU32 colour, float max_width) {
    const std::string label = elide_label(text, max_width, measurer(style));
    const float box_w = max_width > 0 && std::isfinite(max_width) ? max_width : 0.0f;
    const bool rtl = interface_rtl();
    const float w = text_width(label, style);
    const float h = text_height(style);
    ImRect box(ImVec2(x, y - 14), ImVec2(x + box_w, y + 14));
    float tx = x;
    if (rtl) {
        box = ImRect(ImVec2(mirror_x(x + box_w), y - 14), ImVec2(mirror_x(x), y + 14));
        tx = mirror_x(x) - w;
    }
    const ImRect drawn(ImVec2(tx, y - h * 0.5f), ImVec2(tx + w, y + h * 0.5f));
    if (label.empty()) return drawn;
    ImRect clip = box;
    clip.ClipWith(ImRect(list->GetClipRectMin(), list->GetClipRectMax()));
    list->PushClipRect(clip.Min, clip.Max, false);
    draw_text(list, drawn.Min, label, style, colour);
    list->PopClipRect();
    return drawn;
}

bool font_row_height(ImDrawList* list, std::string_view text, TextStyle style, ImU32 colour,
                     float x, float y, float max_width) {
    const auto [row, cut] = cut_to_row(text, max_width, measurer(style));
    const float w = text_width(row, style);
    const float h = text_height(style);
    const float left = interface_rtl() ? mirror_x(x + w) : x;
    if (!row.empty()) draw_text(list, ImVec2(left, y - h * 0.5f), row, style, colour);
    return cut;
}

bool rtl_wrap_layout(std::string_view text, TextStyle style, ImU32 colour, bool truncate) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const float wrap = std::max(ImGui::GetContentRegionAvail().x, 1.0f);
    const float line_h = text_height(style);
    std::vector<WrappedLine> plain;
    const std::vector<WrappedLine>* lines = nullptr;
    if (!has_rtl_char(text)) {
        ImFont* font = family_font(style.family);
        if (truncate) {
            plain.push_back(
                {elide_label(text.substr(0, text.find('\n')), wrap, measurer(style)), false});
        } else {
            const char* s = text.data();
            const char* end = text.data() + text.size();
            while (s <= end) {
                const char* eol = s;
                while (eol < end && *eol != '\n') ++eol;
                const char* p = s;
                do {
                    const char* brk =
                        font->CalcWordWrapPositionA(style.size / font->FontSize, p, eol, wrap);
                    if (brk == p && p < eol) brk = p + 1;
                    plain.push_back({std::string(p, brk), false});
                    p = brk;
                    while (p < eol && *p == ' ') ++p;
                } while (p < eol);
                s = eol + 1;
            }
        }
        lines = &plain;
    } else {
        auto& ctx = look_context();
        const std::uint64_t key =
            rtl_wrap_key({text, style.size,
                          style.family == kProportional ? FamilyKind::Proportional
                          : style.family == kMonospace  ? FamilyKind::Monospace
                                                        : FamilyKind::Named,
                          style.family, wrap, ImGui::GetIO().DisplayFramebufferScale.x, truncate});
        lines = ctx.wrap_cache.find(key);
        if (!lines)
            lines =
                &ctx.wrap_cache.store(key, rtl_wrap_lines(text, wrap, truncate, measurer(style)));
    }
    const Reserved r = reserve(std::string(text) + "##wrap",
                               ImVec2(wrap, line_h * static_cast<float>(lines->size())), false);
    if (!r.visible) return false;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float y = r.bb.Min.y;
    for (const auto& line : *lines) {
        if (!line.text.empty()) {
            const float x = line.rtl ? r.bb.Max.x - text_width(line.text, style) : r.bb.Min.x;
            draw_text(dl, ImVec2(x, y), line.text, style, colour, line.rtl);
        }
        y += line_h;
    }
    record_widget(r.id, {"Label", std::string(text), r.bb.Min, r.bb.Max, false, false, std::nullopt,
                         std::nullopt});
    return r.hovered;
}

bool rtl_label(std::string_view text, bool rtl_base, TextStyle style, ColourRole role,
               int alignment) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const float max_w = std::max(ImGui::GetContentRegionAvail().x, 10.0f);
    const BidiLayout layout =
        layout_bidi_text(text, rtl_base, max_w, text_height(style), measurer(style));
    const float w = alignment == 1 ? max_w : std::min(layout.width, max_w);
    const Reserved r = reserve(std::string(text) + "##label", ImVec2(w, layout.height), false);
    if (!r.visible) return false;
    const ImGuiStyle& s = ImGui::GetStyle();
    ImVec4 c = s.Colors[role == ColourRole::Weak ? ImGuiCol_TextDisabled : ImGuiCol_Text];
    paint_layout(ImGui::GetWindowDrawList(), layout, r.bb.Min, r.bb.Max, alignment, style,
                 ImGui::ColorConvertFloat4ToU32(c));
    record_widget(r.id, {"Label", std::string(text), r.bb.Min, r.bb.Max, false, false, std::nullopt,
                         std::nullopt});
    return r.hovered;
}

bool rtl_button(std::string_view text, bool rtl_base, ButtonKind kind, float min_width,
                float min_height) {
    if (ImGui::GetCurrentWindow()->SkipItems) return false;
    const ImGuiStyle& s = ImGui::GetStyle();
    const TextStyle style{kProportional, 13};
    const BidiLayout layout =
        layout_bidi_text(text, rtl_base, FLT_MAX, text_height(style), measurer(style));
    const float w = std::max({layout.width + 2 * s.FramePadding.x, min_width, 0.0f});
    const float h =
        std::max({layout.height + 2 * s.FramePadding.y, min_height, ImGui::GetFrameHeight()});
    const Reserved r = reserve(std::string(text) + "##button", ImVec2(w, h));
    if (!r.visible) return false;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImGuiCol state = r.held      ? ImGuiCol_ButtonActive
                           : r.hovered ? ImGuiCol_ButtonHovered
                                       : ImGuiCol_Button;
    ImU32 fill = 0, stroke = 0, text_col = ImGui::GetColorU32(ImGuiCol_Text);
    switch (kind) {
        case ButtonKind::Toggle:
            if (r.hovered)
                fill = ImGui::GetColorU32(state), stroke = ImGui::GetColorU32(ImGuiCol_Border);
            break;
        case ButtonKind::SelectedToggle:
            fill = ImGui::GetColorU32(ImGuiCol_TextSelectedBg);
            stroke = ImGui::GetColorU32(ImGuiCol_Border);
            text_col = ImGui::GetColorU32(ImGuiCol_NavHighlight);
            break;
        case ButtonKind::Normal:
            fill = ImGui::GetColorU32(state);
            stroke = ImGui::GetColorU32(ImGuiCol_Border);
            break;
        case ButtonKind::Accent:
            fill = r.held      ? to_toolkit_colour({2, 112, 169, 217})
                   : r.hovered ? IM_COL32(0x0E, 0x9A, 0xDF, 255)
                               : IM_COL32(0x02, 0x84, 0xC7, 255);
            text_col = IM_COL32_WHITE;
            break;
    }
    if (fill) dl->AddRectFilled(r.bb.Min, r.bb.Max, fill, s.FrameRounding);
    if (stroke) dl->AddRect(r.bb.Min, r.bb.Max, stroke, s.FrameRounding);
    const ImVec2 c((r.bb.Min.x + r.bb.Max.x) * 0.5f, (r.bb.Min.y + r.bb.Max.y) * 0.5f);
    paint_layout(dl, layout, ImVec2(c.x - layout.width * 0.5f, c.y - layout.height * 0.5f),
                 ImVec2(c.x + layout.width * 0.5f, c.y + layout.height * 0.5f), 1, style, text_col);
    std::optional<bool> selected;
    if (kind == ButtonKind::Toggle) selected = false;
    if (kind == ButtonKind::SelectedToggle) selected = true;
    record_button(r, text, selected);
    return r.pressed;
}

bool segmented_choice(std::span<const SegmentOption> options, std::uint8_t& current, bool report) {
    bool changed = false;
    const ThemePalette p = current_theme();
    const TextStyle style{kProportional, 11.5f};
    const ImGuiStyle& s = ImGui::GetStyle();
    for (size_t i = 0; i < options.size(); ++i) {
        if (i) ImGui::SameLine();
        const auto& option = options[i];
        const bool selected = option.value == current;
        const float tw = text_width(option.label, style);
        ImGui::PushID(static_cast<int>(i));
        const Reserved r =
            reserve(option.label, ImVec2(std::max(tw + 2 * s.FramePadding.x, 30.0f), 26));
        ImGui::PopID();
        if (!r.visible) continue;
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const Rgba fill = selected    ? p.selection_bg
                          : r.held    ? p.pressed_bg
                          : r.hovered ? p.hover_bg
                                      : p.field_bg;
        dl->AddRectFilled(r.bb.Min, r.bb.Max, col(fill), 5);
        if (selected) border_inside(dl, r.bb, p.accent, 5);
        draw_text(dl, centred_text(r.bb, tw, text_height(style), 0), option.label, style,
                  col(selected ? p.accent_text : p.text));
        if (report) record_button(r, option.label, selected, "RadioButton");
        if (r.pressed) {
            changed = changed || current != option.value;
            current = option.value;
        }
    }
    return changed;
}

namespace {

bool themed_toggle(std::string_view label, bool on, bool radio,
                   std::optional<std::uint8_t> corner) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const ThemePalette p = current_theme();
    const TextStyle style{kProportional, 13};
    const float box = ImGui::GetFrameHeight();
    const float tw = text_width(label, style);
    const Reserved r =
        reserve(label, ImVec2(box + (tw > 0 ? ImGui::GetStyle().ItemInnerSpacing.x + tw : 0), box));
    if (!r.visible) return false;
    const bool rtl = interface_rtl();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float bx = rtl ? r.bb.Max.x - box : r.bb.Min.x;
    const ImRect b(ImVec2(bx, r.bb.Min.y), ImVec2(bx + box, r.bb.Max.y));
    Rgba fill = p.field_bg;
    if (!p.dark) fill = p.hover_bg;  // a white box would vanish on a white panel
    if (r.held) fill = p.pressed_bg;
    const Rgba border = r.hovered ? p.text_secondary : p.border;
    const float radius = corner ? *corner : ImGui::GetStyle().FrameRounding;
    if (radio) {
        const ImVec2 c((b.Min.x + b.Max.x) * 0.5f, (b.Min.y + b.Max.y) * 0.5f);
        dl->AddCircleFilled(c, box * 0.5f, col(fill));
        dl->AddCircle(c, box * 0.5f - 0.5f, col(border), 0, 1.0f);
        if (on) dl->AddCircleFilled(c, box * 0.22f, col(p.accent));
    } else {
        dl->AddRectFilled(b.Min, b.Max, col(fill), radius);
        border_inside(dl, b, border, radius);
        if (on) {
            const float pad = box / 5.0f;
            ImGui::RenderCheckMark(dl, ImVec2(b.Min.x + pad, b.Min.y + pad), col(p.accent),
                                   box - pad * 2.0f);
        }
    }
    const float tx = rtl ? b.Min.x - ImGui::GetStyle().ItemInnerSpacing.x - tw
                         : b.Max.x + ImGui::GetStyle().ItemInnerSpacing.x;
    draw_text(dl, ImVec2(tx, r.bb.Min.y + (box - text_height(style)) * 0.5f), label, style,
              col(p.text));
    record_widget(
        r.id,
        {radio ? "RadioButton" : "CheckBox", std::string(label), r.bb.Min, r.bb.Max, r.disabled,
         true, on ? desktop_ui::Toggled::True : desktop_ui::Toggled::False, std::nullopt});
    return r.pressed;
}

template <typename T>
bool option_list_impl(std::span<const OptionEntry<T>> entries, T& current) {
    bool changed = false;
    for (size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        const std::string label(entries[i].label);
        const bool selected = entries[i].value == current;
        if (ImGui::Selectable(label.c_str(), selected) && !selected) {
            current = entries[i].value;
            changed = true;
        }
        record_widget(GImGui->LastItemData.ID,
                      {"ListItem", label, GImGui->LastItemData.Rect.Min,
                       GImGui->LastItemData.Rect.Max, false, true, std::nullopt, selected});
        ImGui::PopID();
    }
    return changed;
}

// A paragraph runs right to left when its first strong character does.
bool display_rtl_base(std::string_view text) {
    for (const auto& run : split_runs(text, false))
        if (!run.space) return run.rtl;
    return false;
}

int resize_callback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag == ImGuiInputTextFlags_CallbackResize) {
        auto* text = static_cast<std::string*>(data->UserData);
        text->resize(static_cast<size_t>(data->BufTextLen));
        data->Buf = text->data();
    }
    return 0;
}

}  // namespace

bool themed_checkbox(std::string_view label, bool& checked, std::optional<std::uint8_t> corner) {
    const bool clicked = themed_toggle(label, checked, false, corner);
    if (clicked) checked = !checked;
    return clicked;
}

bool themed_radio_button(std::string_view label, bool selected,
                         std::optional<std::uint8_t> corner) {
    return themed_toggle(label, selected, true, corner);
}

bool option_list(std::span<const OptionEntry<std::uint8_t>> entries, std::uint8_t& current) {
    return option_list_impl(entries, current);
}
bool option_list(std::span<const OptionEntry<std::uint64_t>> entries, std::uint64_t& current) {
    return option_list_impl(entries, current);
}

bool text_field(const char* id, std::string& text, const TextFieldOptions& options) {
    ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackResize;
    if (options.password) flags |= ImGuiInputTextFlags_Password;
    if (text.capacity() < 16) text.reserve(16);
    bool changed = false;
    const float width = options.width < 0 ? ImGui::GetContentRegionAvail().x : options.width;
    // The toolkit's field draws characters one by one from left to right. While the
    // field is not being edited, text that needs shaping is drawn by us instead: shaped,
    // in display order, Arabic-Indic digits kept in their typed order.
    const ImGuiID field_id = ImGui::GetID(id);
    // The toolkit draws the field being edited from the atlas: characters of scripts
    // the language does not load (Arabic typed in an English interface) are noted so
    // the next atlas holds them.
    if (auto* fonts = look_context().fonts) fonts->note_text(text);
    const bool overlay = !options.password && GImGui->ActiveId != field_id && needs_shaping(text);
    if (overlay) ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 0));
    if (options.multiline) {
        changed = ImGui::InputTextMultiline(id, text.data(), text.capacity() + 1, ImVec2(width, 0),
                                            flags, resize_callback, &text);
    } else {
        ImGui::SetNextItemWidth(width);
        changed =
            ImGui::InputText(id, text.data(), text.capacity() + 1, flags, resize_callback, &text);
    }
    const auto& item = GImGui->LastItemData;
    if (overlay) {
        ImGui::PopStyleColor();
        const ImVec2 pad = ImGui::GetStyle().FramePadding;
        const ImRect inner(ImVec2(item.Rect.Min.x + pad.x, item.Rect.Min.y + pad.y),
                           ImVec2(item.Rect.Max.x - pad.x, item.Rect.Max.y - pad.y));
        const bool rtl = has_rtl_char(text) && display_rtl_base(text);
        const TextStyle style{kProportional, ImGui::GetFontSize()};
        const std::string_view shown = options.multiline
                                           ? std::string_view(text)
                                           : std::string_view(text).substr(0, text.find('\n'));
        const BidiLayout layout =
            layout_bidi_text(shown, rtl, options.multiline ? inner.GetWidth() : FLT_MAX,
                             text_height(style), measurer(style));
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->PushClipRect(inner.Min, inner.Max, true);
        paint_layout(dl, layout, inner.Min, inner.Max, rtl ? 2 : 0, style,
                     ImGui::GetColorU32(ImGuiCol_Text));
        dl->PopClipRect();
    }
    // A password reaches the widget tree masked, never in clear.
    WidgetRecord rec{"TextInput",
                     std::string(id),
                     item.Rect.Min,
                     item.Rect.Max,
                     (item.InFlags & ImGuiItemFlags_Disabled) != 0,
                     true,
                     std::nullopt,
                     std::nullopt,
                     options.password ? mask_password(text) : text};
    record_widget(item.ID, std::move(rec));
    return changed;
}

void toast(StatusToast& status, float progress_notice_height) {
    if (!status.message) return;
    const double now = ImGui::GetTime();
    if (status.first_shown == 0) status.first_shown = now;
    if (now - status.first_shown > kToastSeconds) {
        status.message.reset();
        return;
    }
    const bool dark = current_theme().dark;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float gap = progress_notice_height > 0 ? progress_notice_height + 28 + 10 : 28;
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + vp->Size.x * 0.5f, vp->Pos.y + vp->Size.y - gap),
                            ImGuiCond_Always, ImVec2(0.5f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg,
                          dark ? IM_COL32(0xec, 0xec, 0xef, 255) : IM_COL32(0x2a, 0x2a, 0x2f, 255));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 8);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16, 10));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    const ImGuiWindowFlags flags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
        ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav | ImGuiWindowFlags_Tooltip;
    if (ImGui::Begin("toast", nullptr, flags)) {
        const float wrap = std::clamp(std::min(vp->Size.x - 64, 560.0f), 1.0f, 560.0f);
        const TextStyle style{kProportional, 13};
        const std::string& message = *status.message;
        ImFont* font = family_font(style.family);
        const ImVec2 size = font->CalcTextSizeA(style.size, FLT_MAX, wrap, message.c_str());
        const ImVec2 pos = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(std::min(size.x, wrap), std::max(size.y, style.size)));
        ImGui::GetWindowDrawList()->AddText(font, style.size, pos,
                                            dark ? IM_COL32(0x22, 0x22, 0x26, 255) : IM_COL32_WHITE,
                                            message.c_str(), nullptr, wrap);
        record_widget(ImGui::GetID("toast"),
                      {"Status", message, pos, ImVec2(pos.x + size.x, pos.y + size.y), false, false,
                       std::nullopt, std::nullopt});
    }
    ImGui::End();
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor();
}

std::string_view app_mark_svg() {
    return R"svg(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="512" height="512" viewBox="0 0 512 512">
  <defs>
    <clipPath id="kelvora-tile"><rect x="0" y="0" width="512" height="512" rx="112" ry="112"/></clipPath>
    <linearGradient id="kelvora-sky" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#0aa5c9"/><stop offset="1" stop-color="#07718c"/>
    </linearGradient>
  </defs>
  <g clip-path="url(#kelvora-tile)">
    <rect x="0" y="0" width="512" height="512" fill="url(#kelvora-sky)"/>
    <path d="M150 104h152l80 80v224a24 24 0 0 1-24 24H150a24 24 0 0 1-24-24V128a24 24 0 0 1 24-24z" fill="#ffffff"/>
    <path d="M302 104v64a16 16 0 0 0 16 16h64z" fill="#bfeaf4"/>
    <path d="M176 236h160M176 284h160M176 332h104" stroke="#0891b2" stroke-width="22" stroke-linecap="round"/>
  </g>
</svg>
)svg";
}

void app_mark(float size) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return;
    const Reserved r = reserve("kelvora-mark", ImVec2(size, size), false);
    if (!r.visible) return;
    record_widget(
        r.id, {"Image", "Kelvora", r.bb.Min, r.bb.Max, false, false, std::nullopt, std::nullopt});
    auto& ctx = look_context();
    if (!ctx.icons) return;
    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0
                          ? ImGui::GetIO().DisplayFramebufferScale.x
                          : 1.0f;
    const auto px = static_cast<std::uint32_t>(std::lround(size * ppp));
    if (TextureId id =
            ctx.icons->texture_for_svg("bytes://kelvora-pdf-mark.svg", app_mark_svg(), px, px))
        window->DrawList->AddImage(reinterpret_cast<ImTextureID>(id), r.bb.Min, r.bb.Max);
}

}  // namespace ui_imgui::look
