#include "desktop-ui/panels/search_panel_model.h"

#include <unicode/uchar.h>

#include <algorithm>

#include "desktop-ui/translate.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

bool is_white_space_char(UChar32 c) {
    return u_isUWhiteSpace(c) != 0;
}

// Runs of white space become one blank; white space at either end goes.
std::string collapse_white_space(std::string_view text) {
    std::string out;
    bool pending_space = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && is_white_space_char(c)) {
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out.append(
            text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
    return out;
}

}  // namespace

std::string page_text_range(const kv::render::PageText& page, std::size_t start, std::size_t end) {
    const std::size_t count = page.chars.size();
    end = std::min(end, count);
    start = std::min(start, end);
    std::string out;
    for (std::size_t i = start; i < end; ++i) {
        if (i > start) {
            const bool new_line = i < page.line_ids.size() && i - 1 < page.line_ids.size() &&
                                  page.line_ids[i] != page.line_ids[i - 1];
            if (new_line) {
                out += '\n';
            } else if (i < page.space_before.size() && page.space_before[i] != 0) {
                out += ' ';
            }
        }
        out += page.chars[i].text;
    }
    return out;
}

std::string search_progress_text(std::size_t hits, std::uint64_t searched_pages,
                                 std::uint64_t page_count) {
    const std::string s = std::to_string(searched_pages);
    const std::string p = std::to_string(page_count);
    const bool remaining = searched_pages < page_count;
    if (remaining && hits == 0) {
        return fill_placeholders(tr("Searching… {s} of {p} pages"), {{"s", s}, {"p", p}});
    }
    std::string text = plural(hits, "{n} instance", "{n} instances");
    if (remaining)
        text += fill_placeholders(tr(" (searching… {s} of {p} pages)"), {{"s", s}, {"p", p}});
    return text;
}

std::vector<SearchRow> search_result_rows(
    const std::vector<view::FindHit>& hits, std::optional<std::size_t> current,
    const std::function<const kv::render::PageText*(std::uint64_t)>& page_text) {
    std::vector<SearchRow> rows;
    std::optional<std::uint64_t> heading_page;
    const std::size_t limit = std::min(hits.size(), kMaxSearchRows);
    for (std::size_t i = 0; i < limit; ++i) {
        const auto& hit = hits[i];
        const kv::render::PageText* text = page_text ? page_text(hit.page) : nullptr;
        if (!text) continue;
        if (heading_page != hit.page) {
            heading_page = hit.page;
            const std::string label = std::to_string(hit.page + 1);
            rows.emplace_back(SearchPageHeading{
                hit.page, fill_placeholders(tr("Page {label}"), {{"label", label}})});
        }
        const std::size_t first = static_cast<std::size_t>(hit.first);
        const std::size_t end = static_cast<std::size_t>(hit.end);
        const std::size_t before_start =
            first > kSearchContextChars ? first - kSearchContextChars : 0;
        SearchHitRow row;
        row.hit = i;
        row.current = current == i;
        const std::string before =
            collapse_white_space(page_text_range(*text, before_start, first));
        row.before = before.empty() ? "\u2026" : "\u2026" + before + " ";
        row.match = collapse_white_space(page_text_range(*text, first, end));
        const std::string after =
            collapse_white_space(page_text_range(*text, end, end + kSearchContextChars));
        row.after = after.empty() ? "\u2026" : " " + after + "\u2026";
        rows.emplace_back(std::move(row));
    }
    return rows;
}

}  // namespace desktop_ui
