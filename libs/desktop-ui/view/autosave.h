#pragma once
// Recovery snapshots of documents with unsaved changes: the once-a-minute
// pass, the deletions on save, reload, close and clean exit, and recovery
// after a crash. The files themselves are the recovery store's.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui::view {

inline constexpr double kAutosaveIntervalSeconds = 60.0;

// Scans the folder, offers what it found (the recovery prompt opens) and
// keeps the folder for later passes.
void install_recovery_store(AppState& state, std::filesystem::path folder);

// Once per frame with the interface clock: takes in finished writes and runs
// a pass when one is due. True when a pass ran.
bool autosave_tick(AppState& state, double now);

// Hands a snapshot of every changed document to the writer thread. A
// document counts as snapshotted only once its write succeeded, so a failed
// write is tried again at the next pass.
void autosave_pass(AppState& state);

// Takes in the writes that finished; failures are logged.
void collect_autosave_results(AppState& state);

// Binds the document of the last tab, just opened from a snapshot, to it.
// The document keeps no path: a plain Save asks where to write, since the
// file may have changed since the snapshot was taken. The snapshot moves to
// a key of this run, so no other running copy takes it for an abandoned one.
void adopt_recovered_document(AppState& state, const RecoveryMeta& record);

// Saved, reloaded or closed: the document's snapshot goes.
void drop_recovery_snapshot(AppState& state, DocId doc);

// The recovery prompt's outcomes.
void discard_recovery_snapshots(AppState& state, const std::vector<std::string>& keys);
// `open` opens a snapshot the way any document is opened (and adopts it
// once it is open); it returns the error text when that failed.
using SnapshotOpener = std::function<std::optional<std::string>(const RecoveryMeta&)>;
void recover_snapshots(AppState& state, const std::vector<std::string>& keys,
                       const SnapshotOpener& open);

// At a clean exit (no modified tab): every snapshot of this run goes.
void drop_all_recovery_snapshots(AppState& state, bool any_tab_modified);

// Waits until every queued write and removal is on disk.
void finish_recovery_writes(AppState& state);

}  // namespace desktop_ui::view
