#pragma once
// The files open in tabs, with the page each was on and the active one, as
// remembered for the next start.

#include "desktop-ui/app/app_state.h"

namespace desktop_ui::view {

// The tabs in order whose documents have a file (at most kMaxSessionFiles),
// paths made absolute; `active` is the active tab's file.
LastSession last_session_files(const AppState& state);

// An absolute form of a path without touching the file system (unchanged
// when that fails), as text with invalid characters replaced.
std::string absolute_path_text(const std::string& path);

}  // namespace desktop_ui::view
