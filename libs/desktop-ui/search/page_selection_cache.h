#pragma once
// The combine-files views ask every frame which pages each listed file
// selects; this cache parses a file's selection text again only when the
// text or the file's page count changed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

namespace desktop_ui::search {

struct CachedPageSelection {
    std::string text;
    std::uint64_t page_count = 0;
    std::shared_ptr<const std::vector<std::uint64_t>> pages;   // in the order given
    std::shared_ptr<const std::vector<std::uint64_t>> sorted;  // ascending
};

using PageSelectionCache = std::unordered_map<std::uint64_t, CachedPageSelection>;

// A page-range parser: the selected page indexes (from 0) in the order
// given, or an error text.
using PageRangeParser = std::function<tl::expected<std::vector<std::uint64_t>, std::string>(
    std::string_view, std::uint64_t)>;

struct CombineEntryView {
    std::uint64_t id = 0;
    std::string_view selection;
    std::uint64_t page_count = 0;
    bool ready = false;
};

// More pages than this from one file are refused (kept cached all the same).
inline constexpr size_t kMaxSelectedPages = 2000;

std::optional<CachedPageSelection> cache_entry_by_id(PageSelectionCache& cache,
                                                     const CombineEntryView& entry,
                                                     const PageRangeParser& parse_ranges);

}  // namespace desktop_ui::search
