#pragma once
// Where the dock area, the window frame and the panels meet the interface
// look: their colours from the theme palette, icons from the look's icon set
// and widgets recorded into the look's widget tree.

#include <imgui.h>

#include <optional>
#include <string>

#include "desktop-ui/control/widget_tree.h"
#include "mardel-ui-imgui/dock_panel_area.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/palette.h"

namespace mardel_ui_imgui {

DockTheme dock_theme(const ui_imgui::look::ThemePalette& palette);

}  // namespace mardel_ui_imgui
