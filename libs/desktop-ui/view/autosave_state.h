#pragma once
// What the application keeps for autosave between frames: the snapshot key
// of each document snapshotted or recovered in this run, the writes still on
// their way to disk, and the writer that does them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "desktop-ui/app/doc_id.h"

namespace desktop_ui::view {

class RecoveryWriter;

struct AutosaveState {
    // A document keeps its key while the entry lives, so later passes
    // overwrite the same two files.
    std::unordered_map<DocId, std::string> keys;
    // Documents whose snapshot is being written.
    std::unordered_set<DocId> in_flight;
    // Started on first use when there is a recovery folder.
    std::shared_ptr<RecoveryWriter> writer;
    // Unix seconds; the system clock when unset.
    std::function<std::uint64_t()> unix_clock;
    // The process id in new keys; this process when 0.
    std::int64_t pid = 0;
};

}  // namespace desktop_ui::view
