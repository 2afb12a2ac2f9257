#include "desktop-ui/app/list_walks.h"

#include <unicode/uchar.h>

#include "desktop-ui/search/search_text.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

// The pieces of a text between runs of Unicode white space.
std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string current;
    for (const char32_t c : search::utf8_code_points(text)) {
        if (u_isUWhiteSpace(static_cast<UChar32>(c))) {
            if (!current.empty()) words.push_back(std::move(current));
            current.clear();
        } else {
            search::append_utf8(current, c);
        }
    }
    if (!current.empty()) words.push_back(std::move(current));
    return words;
}

}  // namespace

std::vector<const PreferenceSearchRow*> matching_preference_rows(
    std::span<const PreferenceSearchRow> rows, std::string_view search) {
    std::vector<const PreferenceSearchRow*> out;
    const std::string normalized = search::normalize_query(search);
    const auto prepared = trim_white_space(normalized);
    if (prepared.empty()) return out;
    const auto words = split_words(prepared);
    if (words.empty()) return out;
    for (const auto& row : rows) {
        std::string text;
        text.reserve(row.label.size() + row.label_arabic.size() + row.keywords.size() + 2);
        text.append(row.label)
            .append(" ")
            .append(row.label_arabic)
            .append(" ")
            .append(row.keywords);
        const std::string haystack = search::normalize_query(text);
        bool all = true;
        for (const auto& w : words) {
            if (haystack.find(w) == std::string::npos) {
                all = false;
                break;
            }
        }
        if (all) out.push_back(&row);
    }
    return out;
}

std::vector<std::pair<std::uint64_t, std::size_t>> combine_page_positions(
    std::span<const CombinePageSource> entries, const std::set<std::uint64_t>& chosen,
    const PageRangeCounter& count_pages) {
    std::vector<std::pair<std::uint64_t, std::size_t>> out;
    for (const auto& entry : entries) {
        if (!chosen.contains(entry.id)) continue;
        const auto n = count_pages ? count_pages(entry.page_range, entry.page_count)
                                   : std::optional<std::size_t>{};
        if (!n) continue;
        for (std::size_t i = 0; i < *n; ++i) out.emplace_back(entry.id, i);
    }
    return out;
}

}  // namespace desktop_ui
