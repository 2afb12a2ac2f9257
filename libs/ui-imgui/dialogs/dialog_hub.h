#pragma once
// The modal dialogs of the document window: the open dialog drawn by the hub
// in its card at its kind's width, and the confirmation cards (password,
// unsaved changes). One modal at a time; what the user asked for is carried
// out after the card was drawn.

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/dialogs/dialog_requests.h"

namespace ui_imgui::dialogs {

// The hub: the open dialog's content at its width, dispatched on its kind.
void draw_dialog_hub(desktop_ui::AppState& state, desktop_ui::dialogs::OpenDialog open,
                     desktop_ui::dialogs::DialogRequests& requests);

// The host: draws the one modal the state asks for and carries out its
// answer or requests.
void show_modal_dialogs(desktop_ui::AppState& state);

}  // namespace ui_imgui::dialogs
