#include "ui-imgui/chrome/document_tab.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "desktop-ui/bidi.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::chrome {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr float kIconInset = 6;
constexpr float kIconBox = 16;
constexpr float kIconSize = 15;
constexpr float kTitleInset = 28;
constexpr float kCloseSize = 20;
constexpr float kCloseFar = 26;
constexpr float kCloseNear = 6;
constexpr float kCloseGlyph = 13;
constexpr float kDotRadius = 4;
constexpr float kTopRadius = 7;
constexpr float kCloseRadius = 4;

// Byte offsets where each character (Unicode scalar value) starts, plus the end.
std::vector<std::size_t> char_starts(std::string_view s) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    out.push_back(s.size());
    return out;
}

ImFont* font_of(ImFont* font) {
    return font ? font : ImGui::GetFont();
}

float text_width(ImFont* font, std::string_view text) {
    return font_of(font)
        ->CalcTextSizeA(kTabTitleSize, FLT_MAX, 0, text.data(), text.data() + text.size())
        .x;
}

void fallback_icon(ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, float size,
                   ImU32 colour) {
    // Without an icon set only the close mark is drawn, as a cross.
    if (name != "x") return;
    const ImVec2 c((min.x + max.x) / 2, (min.y + max.y) / 2);
    const float h = size * 0.3f;
    dl->AddLine(ImVec2(c.x - h, c.y - h), ImVec2(c.x + h, c.y + h), colour, 1.25f);
    dl->AddLine(ImVec2(c.x + h, c.y - h), ImVec2(c.x - h, c.y + h), colour, 1.25f);
}

}  // namespace

std::string shorten_tab_title(std::string_view title) {
    const auto starts = char_starts(title);
    const std::size_t count = starts.size() - 1;
    if (count < kTabTitleKeep + 2) return std::string(title);
    return std::string(title.substr(0, starts[kTabTitleKeep])) + std::string(kEllipsis);
}

std::string fit_tab_title(std::string_view shortened, float budget,
                          const std::function<float(std::string_view)>& measure) {
    const auto starts = char_starts(shortened);
    std::size_t chars = std::min(starts.size() - 1, kTabFitPrefix);
    const bool whole = chars == starts.size() - 1;
    std::string prefix(shortened.substr(0, starts[chars]));
    if (whole && measure(prefix) <= budget) return prefix;
    while (chars > 0) {
        --chars;
        prefix.resize(starts[chars]);
        std::string candidate = prefix + std::string(kEllipsis);
        if (measure(candidate) <= budget || chars == 0) return candidate;
    }
    return std::string(kEllipsis);
}

ImU32 tab_background(const TabPalette& p, bool active, float h, float pressed) {
    if (active) {
        const ImU32 m = mix_colour(p.panel_background, p.hover_fill, 0.65f);
        return mix_colour(mix_colour(p.panel_background, m, h), p.hover_fill, pressed);
    }
    return mix_colour(mix_colour(IM_COL32(0, 0, 0, 0), p.hover_fill, h), p.pressed_fill, pressed);
}

float measure_tab_width(std::string_view title, ImFont* font) {
    return text_width(font, desktop_ui::reorder_if_rtl(shorten_tab_title(title))) +
           kDocumentTabPadding;
}

TabPalette tab_palette(const look::ThemePalette& p) {
    TabPalette t;
    t.panel_background = look::to_toolkit_colour(p.panel_bg);
    t.text = look::to_toolkit_colour(p.text);
    t.secondary_text = look::to_toolkit_colour(p.text_secondary);
    t.hover_fill = look::to_toolkit_colour(p.hover_bg);
    t.pressed_fill = look::to_toolkit_colour(p.pressed_bg);
    t.accent = look::to_toolkit_colour(p.accent);
    return t;
}

TabResponse document_tab(const DocumentTabInput& in) {
    TabResponse out;
    const TabPalette& pal = in.palette;
    const std::string shortened = shorten_tab_title(in.title);
    std::string shown = shortened;
    if (in.constrained) {
        const float budget = std::max(in.max_width - kDocumentTabPadding, 0.0f);
        shown = fit_tab_title(shortened, budget, [&](std::string_view t) {
            return text_width(in.font, desktop_ui::reorder_if_rtl(t));
        });
    }
    shown = desktop_ui::reorder_if_rtl(shown);
    const float title_w = text_width(in.font, shown);
    float width = title_w + kDocumentTabPadding;
    if (in.constrained && width >= in.max_width) width = in.max_width;
    const float height = std::max(ImGui::GetContentRegionAvail().y, in.min_height);

    const ImVec2 pos = ImGui::GetCursorScreenPos();
    const ImRect bb(pos, ImVec2(pos.x + width, pos.y + height));
    ImGui::ItemSize(bb);
    out.min = bb.Min;
    out.max = bb.Max;
    const bool valid = std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 &&
                       width <= 1e6f && height <= 1e6f && std::isfinite(pos.x) &&
                       std::isfinite(pos.y);

    const std::string name = in.modified ? in.title + " (edited)" : in.title;
    if (in.widgets) {
        desktop_ui::WidgetNode node;
        node.role = "Tab";
        node.label = name;
        node.selected = in.active;
        node.supports_click = valid;
        node.supports_focus = valid;
        node.disabled = !valid;
        node.bounds = desktop_ui::WidgetBounds{bb.Min.x, bb.Min.y, bb.Max.x, bb.Max.y};
        record_into(in.widgets, in.id, std::move(node));
    }
    if (!valid) return out;

    // The close button sits inside the tab: it takes the pointer first.
    const float cy = (bb.Min.y + bb.Max.y) / 2;
    const float cx0 = in.right_to_left ? bb.Min.x + kCloseNear : bb.Max.x - kCloseFar;
    const ImRect close_bb(ImVec2(cx0, cy - kCloseSize / 2),
                          ImVec2(cx0 + kCloseSize, cy + kCloseSize / 2));
    const ImGuiID close_id = ImHashStr("close", 0, in.id);
    ImGui::KeepAliveID(close_id);
    bool close_hovered = false;
    bool close_held = false;
    bool close_pressed = false;
    if (ImGui::ItemAdd(close_bb, close_id))
        close_pressed = ImGui::ButtonBehavior(close_bb, close_id, &close_hovered, &close_held);

    ImGui::KeepAliveID(in.id);
    if (!ImGui::ItemAdd(bb, in.id)) return out;
    const bool was_active = ImGui::GetCurrentContext()->ActiveId == in.id;
    out.clicked = ImGui::ButtonBehavior(bb, in.id, &out.hovered, &out.held);
    const bool dragging_now =
        in.draggable && out.held && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID drag_key = ImHashStr("tab-dragging", 0, in.id);
    const bool was_dragging = storage->GetBool(drag_key, false);
    out.dragging = dragging_now;
    out.drag_started = dragging_now && !was_dragging;
    out.drag_stopped = was_dragging && !(in.draggable && out.held);
    if (out.drag_stopped && was_active) out.clicked = false;
    storage->SetBool(drag_key, dragging_now || (was_dragging && out.held));

    const bool pointer_over = ImGui::IsMouseHoveringRect(bb.Min, bb.Max);
    const auto anim = look::chrome_button_anim(in.id, out.hovered, out.held);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImU32 bg = tab_background(pal, in.active, anim.hover, anim.down);
    if ((bg >> IM_COL32_A_SHIFT) & 0xFF)
        dl->AddRectFilled(bb.Min, bb.Max, bg, kTopRadius, ImDrawFlags_RoundCornersTop);

    const IconPainter icons = in.icons ? in.icons : look_icons_or(fallback_icon);
    const float icon_x =
        in.right_to_left ? bb.Max.x - kIconInset - kIconBox : bb.Min.x + kIconInset;
    icons(dl, ImVec2(icon_x, cy - kIconBox / 2), ImVec2(icon_x + kIconBox, cy + kIconBox / 2),
          in.icon, kIconSize, in.active ? pal.accent : pal.secondary_text);
    const float title_x =
        in.right_to_left ? bb.Max.x - kTitleInset - title_w : bb.Min.x + kTitleInset;
    dl->AddText(font_of(in.font), kTabTitleSize, ImVec2(title_x, cy - kTabTitleSize / 2),
                in.active ? pal.text : pal.secondary_text, shown.c_str());
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavId == in.id && !g.NavDisableHighlight && bb.GetWidth() > 4 && bb.GetHeight() > 4) {
        const float inset_w =
            std::min(1.0f, 0.5f * std::min(bb.GetWidth() - 4, bb.GetHeight() - 4));
        dl->AddRect(ImVec2(bb.Min.x + 2 + inset_w / 2, bb.Min.y + 2 + inset_w / 2),
                    ImVec2(bb.Max.x - 2 - inset_w / 2, bb.Max.y - 2 - inset_w / 2), pal.accent, 0,
                    0, inset_w);
    }

    const auto close_anim = look::chrome_button_anim(close_id, close_hovered, close_held);
    const ImU32 close_bg =
        mix_colour(mix_colour(IM_COL32(0, 0, 0, 0), pal.hover_fill, close_anim.hover),
                   pal.pressed_fill, close_anim.down);
    if ((close_bg >> IM_COL32_A_SHIFT) & 0xFF)
        dl->AddRectFilled(close_bb.Min, close_bb.Max, close_bg, kCloseRadius);
    const bool over_tab = pointer_over || close_hovered;
    if (in.modified && !over_tab) {
        dl->AddCircleFilled(close_bb.GetCenter(), kDotRadius,
                            in.active ? pal.text : pal.secondary_text, 16);
    } else if (in.active || over_tab) {
        icons(dl, close_bb.Min, close_bb.Max, "x", kCloseGlyph, pal.secondary_text);
    }
    if (close_hovered || out.hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (close_pressed && in.close_slot) *in.close_slot = in.close_value;

    if (out.hovered) {
        std::string tip = desktop_ui::reorder_if_rtl(in.title);
        if (in.path) tip += "\n" + desktop_ui::reorder_if_rtl(*in.path);
        if (in.modified)
            tip = desktop_ui::fill_placeholders(
                desktop_ui::tr("{name} \xE2\x80\x94 unsaved changes"), {{"name", tip}});
        look::delayed_tooltip(tip.c_str());
    }
    return out;
}

}  // namespace ui_imgui::chrome
