#include "mardel-ui-imgui/look_bridge.h"

#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"

namespace mardel_ui_imgui {

using ui_imgui::look::ThemePalette;
using ui_imgui::look::to_toolkit_colour;

DockTheme dock_theme(const ThemePalette& p) {
    return {to_toolkit_colour(p.divider), to_toolkit_colour(p.panel_bg),
            to_toolkit_colour(p.card_bg), to_toolkit_colour(p.accent_soft),
            to_toolkit_colour(p.text),    to_toolkit_colour(p.text_secondary),
            to_toolkit_colour(p.accent)};
}

TabPalette tab_palette(const ThemePalette& p) {
    TabPalette t;
    t.panel_background = to_toolkit_colour(p.panel_bg);
    t.text = to_toolkit_colour(p.text);
    t.secondary_text = to_toolkit_colour(p.text_secondary);
    t.hover_fill = to_toolkit_colour(p.hover_bg);
    t.pressed_fill = to_toolkit_colour(p.pressed_bg);
    t.accent = to_toolkit_colour(p.accent);
    return t;
}

BookmarkTreeStyle bookmark_tree_style(const ThemePalette& p, bool right_to_left) {
    BookmarkTreeStyle s;
    s.text = to_toolkit_colour(p.text);
    s.secondary_text = to_toolkit_colour(p.text_secondary);
    s.muted_text = to_toolkit_colour(p.text_muted);
    s.hover_fill = to_toolkit_colour(p.hover_bg);
    s.pressed_fill = to_toolkit_colour(p.pressed_bg);
    s.icons = look_icons_or(nullptr);
    s.right_to_left = right_to_left;
    return s;
}

CaptionColours caption_colours(const ThemePalette& p) {
    return {to_toolkit_colour(p.text), to_toolkit_colour(p.accent)};
}

ToolPanelTheme tool_panel_theme(const ThemePalette& p) {
    ToolPanelTheme t;
    t.text = to_toolkit_colour(p.text);
    t.muted_text = to_toolkit_colour(p.text_muted);
    t.accent_tint = to_toolkit_colour(p.accent_soft);
    t.icons = look_icons_or(nullptr);
    return t;
}

ui_imgui::look::Rgba premultiplied(ImU32 c) {
    const auto ch = [&](int shift) { return static_cast<unsigned>((c >> shift) & 0xFF); };
    const unsigned a = ch(IM_COL32_A_SHIFT);
    auto pm = [&](unsigned v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
    return {pm(ch(IM_COL32_R_SHIFT)), pm(ch(IM_COL32_G_SHIFT)), pm(ch(IM_COL32_B_SHIFT)),
            static_cast<std::uint8_t>(a)};
}

IconPainter look_icons_or(IconPainter fallback) {
    if (!ImGui::GetCurrentContext() || !ui_imgui::look::look_context().icons) return fallback;
    return [](ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, float size,
              ImU32 colour) {
        ui_imgui::look::icon_image(dl, min, max, name, size, premultiplied(colour),
                                   ui_imgui::look::interface_rtl());
    };
}

void record_into(desktop_ui::WidgetTreeBuilder* tree, ImGuiID id, desktop_ui::WidgetNode node) {
    if (!tree && ImGui::GetCurrentContext()) tree = ui_imgui::look::look_context().tree;
    if (tree) tree->add(id, std::move(node));
}

}  // namespace mardel_ui_imgui
