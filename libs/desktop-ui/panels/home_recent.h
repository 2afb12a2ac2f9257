#pragma once
// The home page's recent files: the texts of a row, keeping the list, and
// where a click on a file leads (an open tab with that file, else opening it).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/settings_record.h"

namespace desktop_ui {

struct AppState;

// "{n} bytes" below 1024, else "12.3 KB" below 1 MiB, else "4.5 MB".
std::string file_size_text(std::uint64_t size);
// "{n} pages  ·  {size}".
std::string recent_details_text(std::uint64_t pages, std::uint64_t size);

// Puts the file at the front, dropping other entries with its path and those
// past the twelfth.
void remember_recent_file(std::vector<RecentFile>& recent, RecentFile file);
// Removes every entry whose path equals `path` byte for byte.
void remove_recent_file(std::vector<RecentFile>& recent, std::string_view path);

// The first tab, in tab order, whose document's stored path equals `path`
// byte for byte; tabs whose document is gone are passed over.
std::optional<std::size_t> tab_with_path(const AppState& state, std::string_view path);

// The requests of one frame of the home page, carried out after its lists.
struct HomeRequests {
    std::optional<std::string> open;
    std::optional<std::string> remove;
    bool clear = false;
    bool pin = false;
    std::optional<std::string> unpin;
    std::optional<std::string> expand;
};

}  // namespace desktop_ui
