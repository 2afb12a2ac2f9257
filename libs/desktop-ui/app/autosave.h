#pragma once
// Recovery snapshots of documents with unsaved work: written once a minute
// off the interface thread, deleted after a clean exit, and offered at the
// next start after a crash.

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

inline constexpr double kAutosaveSeconds = 60.0;

// Starts writing a snapshot of every modified document whose content moved
// on since its last written snapshot. A document already being written is
// left for the next pass.
void run_autosave(AppState& state, std::uint64_t unix_seconds);

// Takes the finished writes: a written snapshot marks its generation (so a
// failed write is tried again on the next pass) and is remembered for
// deletion at a clean exit.
void collect_autosave_results(AppState& state);

// Deletes this run's snapshots when no tab has unsaved work.
void clear_session_recovery(AppState& state);

bool tab_has_unsaved_work(const AppState& state, std::size_t tab);
bool any_unsaved_work(const AppState& state);

// Whether saving a recovered document over its original file must ask
// first: the file changed after the snapshot was taken, or is gone.
bool overwrite_needs_confirmation(const AppState& state, DocId id);

}  // namespace desktop_ui
