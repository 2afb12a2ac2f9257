#include "desktop-ui/recovery_store.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>

#include "desktop-ui/portable.h"
#include "logging/log.h"
#include "platform/environment.h"
#include "platform/folders.h"

namespace desktop_ui {

namespace {

// The largest document a snapshot may hold: far beyond any document the
// program edits, so only a damaged file meets it.
constexpr std::size_t kMaxSnapshotBytes = std::size_t{16} << 30;

// A key names two files in the folder, so it must be a plain stem.
bool is_plain_stem(std::string_view key) {
    return !key.empty() && key != "." && key != ".." && key.find('/') == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

std::filesystem::path snapshot_path(const RecoveryStore& store, std::string_view key) {
    return store.dir / (std::string(key) + ".pdf");
}

std::filesystem::path meta_path(const RecoveryStore& store, std::string_view key) {
    return store.dir / (std::string(key) + ".json");
}

// The target of a /proc exe link, without the mark of a replaced file.
std::optional<std::string> exe_of(const std::string& link) {
    std::error_code ec;
    auto target = std::filesystem::read_symlink(link, ec).string();
    if (ec) return std::nullopt;
    constexpr std::string_view kDeleted = " (deleted)";
    if (target.size() > kDeleted.size() && target.ends_with(kDeleted))
        target.resize(target.size() - kDeleted.size());
    return target;
}

std::uint64_t modified_unix_seconds(const std::filesystem::path& path) {
    std::error_code ec;
    const auto time = std::filesystem::last_write_time(path, ec);
    if (ec) return 0;
    const auto since = std::chrono::file_clock::to_sys(time).time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

}  // namespace

std::optional<std::filesystem::path> recovery_dir() {
    if (const auto& portable = portable_mode().settings_folder)
        return *portable / kRecoveryFolderName;
    if (auto local = platform::local_data_folder()) return *local / kRecoveryFolderName;
    return std::nullopt;
}

std::string recovery_snapshot_key(std::uint64_t unix_seconds, std::int64_t pid,
                                  std::uint64_t doc_id) {
    return fmt::format("{}-{}-{}", unix_seconds, pid, doc_id);
}

bool snapshot_of_live_instance(std::string_view key) {
    // The process id is the second of the key's three numbers.
    const auto first = key.find('-');
    if (first == std::string_view::npos) return false;
    const auto second = key.find('-', first + 1);
    if (second == std::string_view::npos) return false;
    const auto digits = key.substr(first + 1, second - first - 1);
    long pid = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    if (ec != std::errc() || end != digits.data() + digits.size() || pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return false;
    // A process id is reused after its process ends, so the process must
    // also run this very program to count as the snapshot's owner.
    const auto other = exe_of(fmt::format("/proc/{}/exe", pid));
    const auto self = exe_of("/proc/self/exe");
    return other && self && *other == *self;
}

tl::expected<void, FileError> write_recovery_snapshot(const RecoveryStore& store,
                                                      const RecoveryMeta& meta,
                                                      std::span<const std::uint8_t> bytes) {
    if (!is_plain_stem(meta.key))
        return tl::unexpected(FileError{std::make_error_code(std::errc::invalid_argument)});
    if (auto ok = platform::ensure_private_folder(store.dir); !ok)
        return tl::unexpected(FileError{ok.error()});
    const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (auto ok = write_file_atomic(snapshot_path(store, meta.key), data); !ok) return ok;
    // The metadata follows the document, so it never describes a snapshot
    // that is not there.
    return write_file_atomic(meta_path(store, meta.key), recovery_meta_write(meta));
}

void ensure_recovery_meta(const RecoveryStore& store, const RecoveryMeta& meta) {
    if (!is_plain_stem(meta.key)) return;
    const auto path = meta_path(store, meta.key);
    if (auto text = read_file_bounded(path, kMaxRecoveryMetaBytes)) {
        if (auto existing = recovery_meta_read(*text); existing && existing->key == meta.key)
            return;
    }
    if (auto ok = write_file_atomic(path, recovery_meta_write(meta)); !ok) {
        logging::warn(kLogRecovery, "couldn't replace recovery metadata {}: {}", path.string(),
                      ok.error().message());
    }
}

std::vector<RecoveryMeta> scan_recovery_snapshots(const std::filesystem::path& dir) {
    std::vector<RecoveryMeta> found;
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return found;
    for (; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const auto& entry = *it;
        const std::string file_name = entry.path().filename().string();
        const auto dot = file_name.rfind('.');
        if (dot == std::string::npos || dot == 0 || file_name.substr(dot + 1) != "pdf") continue;
        std::error_code status_ec;
        if (!entry.is_regular_file(status_ec) || entry.is_symlink(status_ec)) continue;
        const std::string stem = file_name.substr(0, dot);
        if (!platform::is_valid_utf8(stem)) continue;
        // Another running instance still owns its snapshots: offering them
        // here would open the same work twice, and discarding them would
        // delete that instance's only copy.
        if (snapshot_of_live_instance(stem)) continue;

        auto meta_file = entry.path();
        meta_file.replace_extension("json");
        std::string reason;
        if (auto text = read_file_bounded(meta_file, kMaxRecoveryMetaBytes); !text) {
            reason = text.error().message();
        } else if (auto meta = recovery_meta_read(*text); !meta) {
            reason = meta.error();
        } else if (meta->key != stem) {
            reason = "snapshot key mismatch";
        } else {
            found.push_back(std::move(*meta));
            continue;
        }
        logging::warn(kLogRecovery, "recovering snapshot without metadata: {}: {}",
                      entry.path().string(), reason);
        found.push_back(RecoveryMeta{stem, stem + ".pdf", std::nullopt,
                                     modified_unix_seconds(entry.path()), false});
    }
    std::stable_sort(found.begin(), found.end(), [](const RecoveryMeta& a, const RecoveryMeta& b) {
        return a.saved_at > b.saved_at;
    });
    return found;
}

tl::expected<std::vector<std::uint8_t>, std::error_code> read_recovery_snapshot(
    const RecoveryStore& store, std::string_view key) {
    if (!is_plain_stem(key))
        return tl::unexpected(std::make_error_code(std::errc::invalid_argument));
    return read_file_bytes_bounded(snapshot_path(store, key), kMaxSnapshotBytes);
}

void remove_recovery_snapshot(const RecoveryStore& store, std::string_view key) {
    if (!is_plain_stem(key) || snapshot_of_live_instance(key)) return;
    std::error_code ec;
    std::filesystem::remove(meta_path(store, key), ec);
    std::filesystem::remove(snapshot_path(store, key), ec);
}

StartupRecovery startup_recovery(const std::optional<std::filesystem::path>& dir) {
    if (!dir) return {};
    return StartupRecovery{RecoveryStore{*dir}, scan_recovery_snapshots(*dir)};
}

}  // namespace desktop_ui
