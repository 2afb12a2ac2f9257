#pragma once
// Saving an attachment of the active document to a file the user picks, or
// opening a PDF attachment as a new document tab.

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/panels/attachments_model.h"

namespace desktop_ui {

// Reads the attachment's bytes and carries out the request; every failure
// ends in the status line.
void attachment_open_or_save(AppState& state, const AttachmentRequest& request);

}  // namespace desktop_ui
