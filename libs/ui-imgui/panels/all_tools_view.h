#pragma once
// The All tools docking panel: every tool of the catalogue as a row with its
// coloured icon, its name and its state, or the chosen tool's own panel.

#include "desktop-ui/app/app_state.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::panels {

// The panel's content inside its frame: the chosen tool's panel when one is
// chosen, otherwise the header "All tools" and the list in a scroll area.
void all_tools_panel(desktop_ui::AppState& state, const look::ThemePalette& palette);

// The rows (the first fourteen, or all) and the "View more"/"View less" link.
void all_tools_list(desktop_ui::AppState& state, const look::ThemePalette& palette);

}  // namespace ui_imgui::panels
