#pragma once
// The modal layer of the window: the password prompts, the unsaved-changes
// card and the open dialog, one at a time, drawn by the dialog hub.

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"

namespace ui_imgui {

// Draws the modal the state asks for, recording its widgets into `tree`;
// closing a dialog clears `state.dialog`.
void draw_open_dialog(desktop_ui::AppState& state, desktop_ui::WidgetTreeBuilder& tree);

}  // namespace ui_imgui
