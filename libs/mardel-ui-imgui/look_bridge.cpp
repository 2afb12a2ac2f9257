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

}  // namespace mardel_ui_imgui
