#include "desktop-ui/panels/home_recent.h"

#include <fmt/format.h>

#include <algorithm>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/translate.h"

namespace desktop_ui {

namespace {

std::string one_decimal(double value, std::string_view unit) {
    return fmt::format("{:.1f} {}", value, unit);
}

}  // namespace

std::string file_size_text(std::uint64_t size) {
    if (size < 1024) return plural(size, "{n} byte", "{n} bytes");
    if (size < 1024 * 1024) return one_decimal(static_cast<double>(size) / 1024.0, "KB");
    return one_decimal(static_cast<double>(size) / (1024.0 * 1024.0), "MB");
}

std::string recent_details_text(std::uint64_t pages, std::uint64_t size) {
    return plural(pages, "{n} page", "{n} pages") + "  \u00B7  " + file_size_text(size);
}

void remember_recent_file(std::vector<RecentFile>& recent, RecentFile file) {
    remove_recent_file(recent, file.path);
    recent.insert(recent.begin(), std::move(file));
    if (recent.size() > kMaxRecentFiles) recent.resize(kMaxRecentFiles);
}

void remove_recent_file(std::vector<RecentFile>& recent, std::string_view path) {
    std::erase_if(recent, [&](const RecentFile& entry) { return entry.path == path; });
}

std::optional<std::size_t> tab_with_path(const AppState& state, std::string_view path) {
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        const AppDocument* doc = find_app_document(state, state.tabs[i].doc_id);
        if (doc && doc->doc.path && *doc->doc.path == path) return i;
    }
    return std::nullopt;
}

}  // namespace desktop_ui
