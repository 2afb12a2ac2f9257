#include "desktop-ui/search/page_selection_cache.h"

#include <algorithm>
#include <numeric>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui::search {
namespace {

std::optional<CachedPageSelection> usable(const CachedPageSelection& value) {
    if (value.pages->empty() || value.pages->size() > kMaxSelectedPages) return std::nullopt;
    return value;
}

}  // namespace

std::optional<CachedPageSelection> cache_entry_by_id(PageSelectionCache& cache,
                                                     const CombineEntryView& entry,
                                                     const PageRangeParser& parse_ranges) {
    if (!entry.ready) return std::nullopt;
    if (auto it = cache.find(entry.id); it != cache.end() && it->second.text == entry.selection &&
                                        it->second.page_count == entry.page_count) {
        return usable(it->second);
    }
    std::vector<std::uint64_t> pages;
    if (trim_white_space(entry.selection).empty()) {
        pages.resize(entry.page_count);
        std::iota(pages.begin(), pages.end(), std::uint64_t{0});
    } else {
        auto parsed = parse_ranges(entry.selection, entry.page_count);
        if (!parsed) return std::nullopt;
        pages = std::move(*parsed);
    }
    if (pages.empty()) return std::nullopt;  // "No pages selected"
    auto sorted = pages;
    std::sort(sorted.begin(), sorted.end());
    CachedPageSelection value{
        std::string(entry.selection), entry.page_count,
        std::make_shared<const std::vector<std::uint64_t>>(std::move(pages)),
        std::make_shared<const std::vector<std::uint64_t>>(std::move(sorted))};
    cache[entry.id] = value;
    return usable(value);
}

}  // namespace desktop_ui::search
