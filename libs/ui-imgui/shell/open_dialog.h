#pragma once
// The modal dialog that the application state names. Dialogs whose tool is not
// part of this build still open as a small card that says so and closes, so a
// command that opens one never leaves an invisible modal state behind (which
// would swallow every shortcut until the program is restarted).

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"

namespace ui_imgui {

// Draws the open dialog, if any; closing it clears `state.dialog`.
void draw_open_dialog(desktop_ui::AppState& state, desktop_ui::WidgetTreeBuilder& tree);

}  // namespace ui_imgui
