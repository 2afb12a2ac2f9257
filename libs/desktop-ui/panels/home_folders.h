#pragma once
// Pinned folders on the home page: pinning and unpinning, the scan of each
// pinned folder for its newest PDFs on a thread of its own, the location and
// time texts of the block, and which rows and footer a folder shows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/app/channels.h"

namespace desktop_ui {

inline constexpr std::size_t kMaxPinnedFolders = 8;
inline constexpr std::size_t kMaxFolderEntries = 100;
inline constexpr std::size_t kMaxFolderDirEntries = 20000;
inline constexpr std::size_t kCollapsedFolderRows = 8;
inline constexpr double kFolderScanInterval = 5.0;  // seconds
inline constexpr std::size_t kMaxPinnedPathLength = 4096;

struct FolderEntry {
    std::string name;
    std::string path;
    std::uint64_t size = 0;
    // Last write, 100-nanosecond intervals since 1601-01-01 UTC.
    std::int64_t modified = 0;
    bool operator==(const FolderEntry&) const = default;
};

struct FolderListing {
    std::string path;                  // as pinned
    std::vector<FolderEntry> entries;  // newest first, at most 100
    std::uint64_t total = 0;           // PDFs found
    bool unavailable = false;
    bool operator==(const FolderListing&) const = default;
};

// What the home page keeps of the pinned folders while the program runs; the
// pinned list itself lives in the settings record.
struct FolderScanState {
    std::vector<FolderListing> listings;
    std::vector<std::string> expanded;
    // The running scan; while present no other scan starts.
    std::optional<ResultReceiver<std::vector<FolderListing>>> scan;
    bool dirty = false;
    std::optional<double> last_scan;
    // Jobs run on the calling thread (tests, scripted runs).
    bool run_inline = false;
    // Asks the window for a frame; called from the scan thread.
    std::function<void()> wake;
};

// The path trimmed, without trailing separators; none when empty, too long,
// holding a NUL, or not an existing folder.
std::optional<std::string> normalise_pinned_path(std::string_view path);
// The last component; the whole path when it has none.
std::string folder_display_name(std::string_view path);
// "Google Drive · account", "SharePoint · site", ...
std::string cloud_storage_label(std::string_view folder_name);
// Where the folder lies: its parent, shown relative to `home` ("~" for the
// home folder itself, cloud folders by their provider).
std::string folder_location_text(std::string_view path, const std::optional<std::string>& home);

// Lists the PDFs directly inside a folder.
FolderListing scan_folder(const std::string& path);
// Scans every path and hands the listings over.
void run_folder_scan(const std::vector<std::string>& paths,
                     ResultSender<std::vector<FolderListing>> sender,
                     const std::function<void()>& wake);

// Adds a folder; the status message to show is written to `status`.
bool pin_folder(std::vector<std::string>& pinned, FolderScanState& scan, std::string_view path,
                std::string& status);
void unpin_folder(std::vector<std::string>& pinned, FolderScanState& scan, std::string_view path);
// Adds or removes the path from the expanded folders.
void toggle_folder_expanded(FolderScanState& scan, std::string_view path);

// Takes a finished scan's listings (keeping only still-pinned folders).
void poll_folder_scan(const std::vector<std::string>& pinned, FolderScanState& scan);
// Each frame the home page is drawn: takes results in, and starts a scan
// when the pinned list changed or 5 seconds passed since the last one.
void refresh_pinned_folders(const std::vector<std::string>& pinned, FolderScanState& scan,
                            double now);

// The listing of a pinned folder, or null while it was never scanned.
const FolderListing* listing_of(const FolderScanState& scan, std::string_view path);

// How a scanned folder's list is drawn: rows shown, hidden rows and the
// footer's link and note.
struct FolderRowsPlan {
    std::size_t shown = 0;
    std::size_t hidden = 0;
    bool footer = false;
    std::string link;  // "Show {n} more" or "Show less"
    bool link_active = false;
    std::optional<std::string> note;  // "The newest {n} of {total} PDFs"
};
FolderRowsPlan folder_rows_plan(const FolderListing& listing, bool expanded);

// "just now", "{n} min ago", "{n} h ago", "yesterday", "{n} days ago" or the
// UTC date, for a file time against `now` (both 100 ns since 1601).
std::string relative_time_label(std::int64_t file_time, std::int64_t now);
std::int64_t file_time_now();
// "{date}  ·  {size}" of a folder row.
std::string folder_entry_details(const FolderEntry& entry, std::int64_t now);

}  // namespace desktop_ui
