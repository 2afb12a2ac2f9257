#pragma once
// The Search side panel's list: the progress line and the result rows, every
// hit with the text around it, grouped under a heading per page.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop-ui/view/view_types.h"
#include "render/text/text_types.h"

namespace desktop_ui {

inline constexpr std::size_t kMaxSearchRows = 2000;
inline constexpr std::size_t kSearchContextChars = 36;

// The text of characters [start, end) of a page: a line break between
// characters of different lines, a blank where the extraction marked a gap.
// The range is clamped to the character count.
std::string page_text_range(const kv::render::PageText& page, std::size_t start, std::size_t end);

// "Searching… {s} of {p} pages" until something is found; then "{n}
// instances", followed by " (searching… {s} of {p} pages)" while pages remain.
std::string search_progress_text(std::size_t hits, std::uint64_t searched_pages,
                                 std::uint64_t page_count);

struct SearchPageHeading {
    std::uint64_t page = 0;
    std::string text;  // "Page {label}"
    bool operator==(const SearchPageHeading&) const = default;
};

struct SearchHitRow {
    std::size_t hit = 0;  // index into the view's hits
    std::string before;   // "…" and the context before, or "…" alone
    std::string match;
    std::string after;  // the context after and "…"
    bool current = false;
    bool operator==(const SearchHitRow&) const = default;
};

using SearchRow = std::variant<SearchPageHeading, SearchHitRow>;

// The rows for the first 2000 hits. A hit whose page text is not at hand has
// no row (it still counts towards the limit); a heading precedes the first
// row of each page.
std::vector<SearchRow> search_result_rows(
    const std::vector<view::FindHit>& hits, std::optional<std::size_t> current,
    const std::function<const kv::render::PageText*(std::uint64_t)>& page_text);

}  // namespace desktop_ui
