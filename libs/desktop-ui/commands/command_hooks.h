#pragma once
// Wires the command layer into the per-frame update: running commands, the
// shortcut rows of the command table, unsaved work of a tab, the answer to
// the unsaved-changes prompt, committing the active tab's pending edit, and
// the document view's fixed keys for the active tab.

namespace desktop_ui {

struct AppState;

// The creator installs them once, before the first documents open.
void install_command_hooks(AppState& state);

// The unsaved-changes prompt shows the close sequence's pending request.
void show_close_request(AppState& state);

}  // namespace desktop_ui
