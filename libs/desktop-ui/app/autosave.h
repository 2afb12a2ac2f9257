#pragma once
// Unsaved work, as the window-close step and the quit request ask about it.
// The recovery snapshots themselves are the autosave subsystem's
// (desktop-ui/view/autosave.h).

#include <cstddef>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

bool tab_has_unsaved_work(const AppState& state, std::size_t tab);
bool any_unsaved_work(const AppState& state);

// A clean exit: when no tab has unsaved work, this run's snapshots go.
void clear_session_recovery(AppState& state);

}  // namespace desktop_ui
