#pragma once
// The bodies of the comment dialogs the dialog hub shows.

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/dialogs/dialog_requests.h"

namespace ui_imgui::comments {

// "Summarize Options": the layout, the sort order and the create button.
void summary_dialog(desktop_ui::AppState& state, desktop_ui::dialogs::DialogRequests& requests);

// "Create Link" or "Link Properties": the link's look and its action; OK
// leaves the one edit in the active tab's pending edit.
void link_dialog(desktop_ui::AppState& state, desktop_ui::dialogs::DialogRequests& requests);

// "{kind} Properties": appearance, author and subject, lock; OK leaves the
// changes as one edit in the active tab's pending edit.
void comment_properties_dialog(desktop_ui::AppState& state,
                               desktop_ui::dialogs::DialogRequests& requests);

}  // namespace ui_imgui::comments
