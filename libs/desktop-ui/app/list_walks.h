#pragma once
// Walks that interface views use to build lists from larger tables: the
// settings-search rows that match a search text and the page positions of the
// files chosen for combining. Each keeps the source order and cannot fail.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace desktop_ui {

// One row of the Preferences search index.
struct PreferenceSearchRow {
    std::string_view label;         // English
    std::string_view label_arabic;  // Arabic
    std::string_view keywords;      // English and Arabic words
    std::uint8_t section = 0;       // Preferences section the row belongs to
};

// Rows whose combined text (label, Arabic label, keywords) contains every
// word of the search text, in table order. A search text with no words
// matches nothing.
std::vector<const PreferenceSearchRow*> matching_preference_rows(
    std::span<const PreferenceSearchRow> rows, std::string_view search);

// One file of the combine-files view.
struct CombinePageSource {
    std::uint64_t id = 0;
    std::string page_range;
    std::uint64_t page_count = 0;
};

// Number of pages a page-range text selects of a file of `page_count` pages;
// none when the text does not parse.
using PageRangeCounter =
    std::function<std::optional<std::size_t>(std::string_view text, std::uint64_t page_count)>;

// (entry id, position) for every selected page of each chosen file, files in
// list order, positions counting from 0 within each file's selection.
std::vector<std::pair<std::uint64_t, std::size_t>> combine_page_positions(
    std::span<const CombinePageSource> entries, const std::set<std::uint64_t>& chosen,
    const PageRangeCounter& count_pages);

}  // namespace desktop_ui
