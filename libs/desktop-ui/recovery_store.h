#pragma once
// The store of recovery snapshots: copies of documents with unsaved changes,
// kept in a per-user folder so the work survives a crash. One snapshot is
// the document's bytes in "<key>.pdf" and its metadata in "<key>.json".

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/settings_file_io.h"
#include "desktop-ui/workspace_recovery_meta.h"

namespace desktop_ui {

inline constexpr std::string_view kLogRecovery = "orvane_desktop_ui::recovery";
inline constexpr std::string_view kRecoveryFolderName = "Recovery";

// Metadata files are a few hundred bytes; anything near this is not ours.
inline constexpr std::size_t kMaxRecoveryMetaBytes = std::size_t{1} << 20;

struct RecoveryStore {
    std::filesystem::path dir;
};

// "Recovery" in the portable data folder, else in $XDG_DATA_HOME/KelvoraPDF;
// none when neither is known. The folder is created by the first write.
std::optional<std::filesystem::path> recovery_dir();

// The key the autosave pass gives a document's snapshots: Unix seconds,
// process id and document id joined by "-" (1700000000-4242-7).
std::string recovery_snapshot_key(std::uint64_t unix_seconds, std::int64_t pid,
                                  std::uint64_t doc_id);

// Whether the key names a snapshot of another instance of this program that
// is running right now; that instance still owns and updates it.
bool snapshot_of_live_instance(std::string_view key);

// Creates the folder (0700), writes the bytes, then the metadata (0600).
// A key that is not a plain file-name stem is refused.
tl::expected<void, FileError> write_recovery_snapshot(const RecoveryStore& store,
                                                      const RecoveryMeta& meta,
                                                      std::span<const std::uint8_t> bytes);

// Writes the metadata unless the file there already reads with the same key.
void ensure_recovery_meta(const RecoveryStore& store, const RecoveryMeta& meta);

// Every snapshot in the folder, newest first (ties keep listing order);
// snapshots of other running instances are left out.
std::vector<RecoveryMeta> scan_recovery_snapshots(const std::filesystem::path& dir);

tl::expected<std::vector<std::uint8_t>, std::error_code> read_recovery_snapshot(
    const RecoveryStore& store, std::string_view key);

// Deletes the metadata, then the snapshot; failures are ignored. Snapshots
// of another running instance are left alone.
void remove_recovery_snapshot(const RecoveryStore& store, std::string_view key);

// What start-up learns of the store: the store when there is a folder, and
// the snapshots to offer (the recovery prompt opens when there are any).
struct StartupRecovery {
    std::optional<RecoveryStore> store;
    std::vector<RecoveryMeta> snapshots;
};
StartupRecovery startup_recovery(const std::optional<std::filesystem::path>& dir = recovery_dir());

}  // namespace desktop_ui
