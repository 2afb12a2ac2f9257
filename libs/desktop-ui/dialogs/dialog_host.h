#pragma once
// What happens after the open dialog's card was drawn: whether the dialog
// closes (its own request, a click on the backdrop, Escape, a revision to
// open, a protection command), which working copies go with it, and the
// requests carried out (edits, jobs, commands) in one fixed order.

#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/dialogs/dialog_requests.h"

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::dialogs {

// What the user did to the modal layer itself this frame.
struct ModalInput {
    bool backdrop_click = false;
    bool escape = false;
};

bool dialog_closes(const DialogRequests& requests, const ModalInput& input);

// The open dialog as the state holds it, if any.
std::optional<OpenDialog> open_dialog_of(const AppState& state);

// Prepares a dialog's state the way its opening command does, then opens it.
void open_dialog(AppState& state, DialogKind kind, std::uint8_t detail = 0);

// Drops what lives only while a dialog is open; every frame without a dialog
// runs it too.
void drop_dialog_working_copies(AppState& state, std::optional<DialogKind> closing,
                                bool images_taken);

// Opens the active document's saved revision `revision` (from 1) in a tab
// of its own; the reason when it can't.
tl::expected<void, std::string> open_saved_revision(AppState& state, std::uint64_t revision);

// Closes or switches the dialog and carries out the requests.
void finish_dialog_frame(AppState& state, OpenDialog open, DialogRequests& requests,
                         const ModalInput& input);

}  // namespace desktop_ui::dialogs
