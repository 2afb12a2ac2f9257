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

ToolPanelTheme tool_panel_theme(const ThemePalette& p) {
    ToolPanelTheme t;
    t.text = to_toolkit_colour(p.text);
    t.muted_text = to_toolkit_colour(p.text_muted);
    t.accent_tint = to_toolkit_colour(p.accent_soft);
    t.icons = look_icons_or(nullptr);
    return t;
}

}  // namespace mardel_ui_imgui
