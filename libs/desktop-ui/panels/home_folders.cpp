#include "desktop-ui/panels/home_folders.h"

#include <dirent.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <system_error>

#include "desktop-ui/panels/home_recent.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"
#include "logging/log.h"
#include "platform/thread.h"

namespace desktop_ui {

namespace {

// 100-nanosecond intervals between 1601-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochFileTime = 116444736000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;

bool is_directory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Replaces ill-formed UTF-8 with U+FFFD.
std::string valid_utf8(std::string_view text) {
    std::string out;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(
                text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
        }
    }
    return out;
}

bool has_pdf_extension(std::string_view name) {
    if (name.size() < 5) return false;
    const std::string_view ext = name.substr(name.size() - 4);
    if (ext[0] != '.') return false;
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    return lower(ext[1]) == 'p' && lower(ext[2]) == 'd' && lower(ext[3]) == 'f';
}

std::vector<std::string_view> split_parts(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '/') ++i;
        const std::size_t start = i;
        while (i < path.size() && path[i] != '/') ++i;
        if (i > start) parts.push_back(path.substr(start, i - start));
    }
    return parts;
}

std::string parent_of(std::string_view path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return std::string(path);
    if (slash == 0) return path.size() > 1 ? std::string("/") : std::string(path);
    return std::string(path.substr(0, slash));
}

std::string without_trailing_slashes(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    return std::string(path);
}

// Cuts to `limit` code points followed by "…" when longer than `limit` + 1.
std::string cut_account(std::string_view account) {
    std::size_t count = 0;
    std::size_t cut = 0;
    const auto* bytes = reinterpret_cast<const uint8_t*>(account.data());
    const auto length = static_cast<int32_t>(account.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        ++count;
        if (count == 31) cut = static_cast<std::size_t>(i);
    }
    if (count <= 32) return std::string(account);
    return std::string(account.substr(0, cut)) + "\u2026";
}

}  // namespace

std::optional<std::string> normalise_pinned_path(std::string_view path) {
    std::string_view trimmed = trim_white_space(path);
    if (trimmed.empty() || trimmed.size() > kMaxPinnedPathLength) return std::nullopt;
    if (trimmed.find('\0') != std::string_view::npos) return std::nullopt;
    std::string result = without_trailing_slashes(trimmed);
    if (!is_directory(result)) return std::nullopt;
    return result;
}

std::string folder_display_name(std::string_view path) {
    const auto parts = split_parts(path);
    if (parts.empty()) return std::string(path);
    return std::string(parts.back());
}

std::string cloud_storage_label(std::string_view folder_name) {
    const auto dash = folder_name.find('-');
    std::string provider(folder_name.substr(0, dash));
    std::string_view rest =
        dash == std::string_view::npos ? std::string_view{} : folder_name.substr(dash + 1);
    if (provider == "GoogleDrive") {
        provider = "Google Drive";
    } else if (provider == "OneDrive" && rest.starts_with("SharedLibraries-")) {
        provider = "SharePoint";
        rest.remove_prefix(std::string_view("SharedLibraries-").size());
    }
    const std::string_view account = rest.substr(0, rest.find('-'));
    if (account.empty()) return provider;
    return provider + " \u00B7 " + cut_account(account);
}

std::string folder_location_text(std::string_view path, const std::optional<std::string>& home) {
    const std::string base = parent_of(without_trailing_slashes(path));
    if (!home) return base;
    const std::string home_dir = without_trailing_slashes(*home);
    if (base == home_dir) return "~";
    const std::string prefix = home_dir == "/" ? home_dir : home_dir + "/";
    if (!base.starts_with(prefix)) return base;
    auto parts = split_parts(std::string_view(base).substr(prefix.size()));
    std::optional<std::string> label;
    if (parts.size() >= 3 && parts[0] == "Library" && parts[1] == "CloudStorage") {
        label = cloud_storage_label(parts[2]);
        parts.erase(parts.begin(), parts.begin() + 3);
    } else if (parts.size() >= 3 && parts[0] == "Library" && parts[1] == "Mobile Documents" &&
               parts[2] == "com~apple~CloudDocs") {
        label = "iCloud Drive";
        parts.erase(parts.begin(), parts.begin() + 3);
    }
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += " \u203A ";
        joined += parts[i];
    }
    if (!label) return joined;
    if (parts.empty()) return *label;
    return *label + " \u203A " + joined;
}

FolderListing scan_folder(const std::string& path) {
    FolderListing listing;
    listing.path = path;
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        listing.unavailable = true;
        return listing;
    }
    std::vector<FolderEntry> found;
    std::size_t examined = 0;
    while (examined < kMaxFolderDirEntries) {
        const dirent* item = ::readdir(dir);
        if (!item) break;
        const std::string_view raw = item->d_name;
        if (raw == "." || raw == "..") continue;
        ++examined;
        std::string name = valid_utf8(raw);
        if (name.starts_with('.') || !has_pdf_extension(name)) continue;
        std::string full = path == "/" ? "/" + std::string(raw) : path + "/" + std::string(raw);
        struct stat info {};
        if (::stat(full.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        FolderEntry entry;
        entry.name = std::move(name);
        entry.path = valid_utf8(full);
        entry.size = static_cast<std::uint64_t>(info.st_size);
        entry.modified = kUnixEpochFileTime +
                         static_cast<std::int64_t>(info.st_mtim.tv_sec) * kTicksPerSecond +
                         info.st_mtim.tv_nsec / 100;
        found.push_back(std::move(entry));
    }
    ::closedir(dir);
    std::stable_sort(found.begin(), found.end(), [](const FolderEntry& a, const FolderEntry& b) {
        if (a.modified != b.modified) return a.modified > b.modified;
        return a.name < b.name;
    });
    listing.total = found.size();
    if (found.size() > kMaxFolderEntries) found.resize(kMaxFolderEntries);
    listing.entries = std::move(found);
    return listing;
}

void run_folder_scan(const std::vector<std::string>& paths,
                     ResultSender<std::vector<FolderListing>> sender,
                     const std::function<void()>& wake) {
    std::vector<FolderListing> listings;
    listings.reserve(paths.size());
    for (const auto& path : paths) listings.push_back(scan_folder(path));
    sender.send(std::move(listings));
    if (wake) wake();
}

bool pin_folder(std::vector<std::string>& pinned, FolderScanState& scan, std::string_view path,
                std::string& status) {
    const auto normalised = normalise_pinned_path(path);
    if (!normalised) {
        status = std::string(tr("Choose a folder on this computer to pin"));
        return false;
    }
    const std::string folder = folder_display_name(*normalised);
    if (std::find(pinned.begin(), pinned.end(), *normalised) != pinned.end()) {
        status = fill_placeholders(tr("{folder} is already pinned to Home"), {{"folder", folder}});
        return true;
    }
    if (pinned.size() >= kMaxPinnedFolders) {
        const std::string n = std::to_string(kMaxPinnedFolders);
        status =
            fill_placeholders(tr("You can pin up to {n} folders. Unpin one first."), {{"n", n}});
        return false;
    }
    pinned.push_back(*normalised);
    scan.dirty = true;
    status = fill_placeholders(tr("Pinned {folder} to Home"), {{"folder", folder}});
    return true;
}

void unpin_folder(std::vector<std::string>& pinned, FolderScanState& scan, std::string_view path) {
    std::erase(pinned, path);
    std::erase_if(scan.listings, [&](const FolderListing& l) { return l.path == path; });
    std::erase(scan.expanded, path);
}

void toggle_folder_expanded(FolderScanState& scan, std::string_view path) {
    if (std::find(scan.expanded.begin(), scan.expanded.end(), path) != scan.expanded.end()) {
        std::erase(scan.expanded, path);
    } else {
        scan.expanded.emplace_back(path);
    }
}

void poll_folder_scan(const std::vector<std::string>& pinned, FolderScanState& scan) {
    if (!scan.scan) return;
    std::optional<std::vector<FolderListing>> result;
    switch (scan.scan->try_receive(result)) {
        case PollState::Ready:
            std::erase_if(*result, [&](const FolderListing& l) {
                return std::find(pinned.begin(), pinned.end(), l.path) == pinned.end();
            });
            scan.listings = std::move(*result);
            scan.scan.reset();
            break;
        case PollState::Disconnected:
            scan.scan.reset();
            break;
        case PollState::Waiting:
            break;
    }
}

void refresh_pinned_folders(const std::vector<std::string>& pinned, FolderScanState& scan,
                            double now) {
    poll_folder_scan(pinned, scan);
    if (scan.scan) return;
    if (pinned.empty()) {
        scan.listings.clear();
        return;
    }
    // A folder pinned or unpinned elsewhere (a command, another window of the
    // settings) makes the listings stale at once.
    const bool same_folders = std::equal(
        pinned.begin(), pinned.end(), scan.listings.begin(), scan.listings.end(),
        [](const std::string& path, const FolderListing& listing) { return path == listing.path; });
    if (!same_folders) scan.dirty = true;
    if (!scan.dirty && scan.last_scan && now >= *scan.last_scan &&
        now - *scan.last_scan < kFolderScanInterval) {
        return;
    }
    scan.dirty = false;
    scan.last_scan = now;
    auto [sender, receiver] = make_result_channel<std::vector<FolderListing>>();
    scan.scan = std::move(receiver);
    if (scan.run_inline) {
        run_folder_scan(pinned, std::move(sender), scan.wake);
    } else {
        // The sender lives with the thread's job; a thread that can't start
        // drops it, which frees the slot, and the next try comes later.
        auto shared = std::make_shared<ResultSender<std::vector<FolderListing>>>(std::move(sender));
        auto started = platform::start_named_thread(
            "orvane-folders", [paths = pinned, shared, wake = scan.wake] {
                run_folder_scan(paths, std::move(*shared), wake);
            });
        if (!started) {
            logging::warn("orvane_desktop_ui::folders", "couldn't start the folder scan: {}",
                          started.error().message());
        }
    }
    poll_folder_scan(pinned, scan);
}

const FolderListing* listing_of(const FolderScanState& scan, std::string_view path) {
    for (const auto& listing : scan.listings) {
        if (listing.path == path) return &listing;
    }
    return nullptr;
}

FolderRowsPlan folder_rows_plan(const FolderListing& listing, bool expanded) {
    FolderRowsPlan plan;
    const std::size_t count = listing.entries.size();
    plan.shown = expanded ? count : std::min(count, kCollapsedFolderRows);
    plan.hidden = count - plan.shown;
    const bool truncated = listing.total > count;
    plan.footer = plan.hidden > 0 || (expanded && (truncated || count > kCollapsedFolderRows));
    if (!plan.footer) return plan;
    if (expanded) {
        plan.link = std::string(tr("Show less"));
    } else {
        const std::string n = std::to_string(plan.hidden);
        plan.link = fill_placeholders(tr("Show {n} more"), {{"n", n}});
    }
    plan.link_active = plan.hidden > 0 || count > kCollapsedFolderRows;
    if (expanded && truncated) {
        const std::string n = std::to_string(count);
        const std::string total = std::to_string(listing.total);
        plan.note =
            fill_placeholders(tr("The newest {n} of {total} PDFs"), {{"n", n}, {"total", total}});
    }
    return plan;
}

std::string relative_time_label(std::int64_t file_time, std::int64_t now) {
    const std::int64_t seconds = (now - file_time) / kTicksPerSecond;
    if (file_time > now || seconds < 60) return std::string(tr("just now"));
    const auto count = [](std::int64_t n) { return std::to_string(n); };
    if (seconds < 3600) return fill_placeholders(tr("{n} min ago"), {{"n", count(seconds / 60)}});
    if (seconds < 86400) return fill_placeholders(tr("{n} h ago"), {{"n", count(seconds / 3600)}});
    if (seconds < 2 * 86400) return std::string(tr("yesterday"));
    if (seconds < 7 * 86400)
        return fill_placeholders(tr("{n} days ago"), {{"n", count(seconds / 86400)}});
    const std::int64_t unix_seconds = (file_time - kUnixEpochFileTime) / kTicksPerSecond;
    const auto t = static_cast<std::time_t>(unix_seconds);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return {};
    return fmt::format("{:04}-{:02}-{:02}", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday);
}

std::int64_t file_time_now() {
    const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochFileTime +
           std::chrono::duration_cast<std::chrono::microseconds>(since_epoch).count() * 10;
}

std::string folder_entry_details(const FolderEntry& entry, std::int64_t now) {
    return relative_time_label(entry.modified, now) + "  \u00B7  " + file_size_text(entry.size);
}

}  // namespace desktop_ui
