#include "desktop-ui/search/palette.h"

#include <unicode/ustring.h>

#include <algorithm>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui::search {
namespace {

std::string lower(std::string_view text) {
    // Full Unicode lower case of the whole text.
    std::u16string src;
    src.resize(text.size() * 2 + 4);
    int32_t n = 0;
    UErrorCode err = U_ZERO_ERROR;
    u_strFromUTF8(reinterpret_cast<UChar*>(src.data()), static_cast<int32_t>(src.size()), &n,
                  text.data(), static_cast<int32_t>(text.size()), &err);
    if (U_FAILURE(err)) {
        std::string out(text);
        for (auto& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        return out;
    }
    std::u16string dst(static_cast<size_t>(n) * 3 + 4, u'\0');
    err = U_ZERO_ERROR;
    const int32_t m =
        u_strToLower(reinterpret_cast<UChar*>(dst.data()), static_cast<int32_t>(dst.size()),
                     reinterpret_cast<const UChar*>(src.data()), n, "", &err);
    std::string out(static_cast<size_t>(m) * 3 + 4, '\0');
    int32_t k = 0;
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), static_cast<int32_t>(out.size()), &k,
                reinterpret_cast<const UChar*>(dst.data()), m, &err);
    out.resize(static_cast<size_t>(std::max(k, 0)));
    return out;
}

std::vector<std::string_view> split_white(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !space(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Whether the query's characters (bytes of UTF-8) occur in order.
bool in_order(std::string_view text, std::string_view query) {
    size_t next = 0;
    for (char c : text) {
        if (next < query.size() && c == query[next]) ++next;
    }
    return next == query.size();
}

}  // namespace

std::string palette_query(std::string_view typed) {
    return lower(trim_white_space(typed));
}

TextFind find_in_text(std::string_view text, std::string_view query, bool right_to_left) {
    if (query.empty()) return {true, 0};
    const auto t = lower(text);
    if (auto at = t.find(query); at != std::string::npos) {
        return {true, static_cast<std::uint32_t>(at)};
    }
    if (right_to_left) {
        const auto words = split_white(query);
        std::optional<size_t> best;
        bool all = !words.empty();
        for (auto w : words) {
            const auto at = t.find(w);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            best = best ? std::min(*best, at) : at;
        }
        if (all && best) return {true, static_cast<std::uint32_t>(*best)};
    }
    if (in_order(t, query)) return {true, 100};
    return {};
}

std::vector<PaletteEntry> rank_palette(const PaletteSources& sources, std::string_view typed_query,
                                       bool right_to_left) {
    const auto q = palette_query(typed_query);
    auto score_of = [&](std::string_view text) { return find_in_text(text, q, right_to_left); };
    auto first_of = [&](std::initializer_list<std::pair<std::string_view, std::uint32_t>> tries)
        -> std::optional<std::uint32_t> {
        for (const auto& [text, penalty] : tries) {
            if (auto f = score_of(text); f.found) return f.score + penalty;
        }
        return std::nullopt;
    };
    std::vector<PaletteEntry> entries;
    for (const auto& c : sources.commands) {
        auto s = first_of({{c.label, 0}, {c.english_label, 0}, {c.id, 50}});
        if (!s) continue;
        entries.push_back({*s, c.label, c.detail, c.icon, std::nullopt, c.id, c.enabled});
    }
    for (const auto& t : sources.tools) {
        auto s = first_of({{t.label, 0}, {t.english_label, 0}});
        if (!s) continue;
        entries.push_back(
            {*s, t.label, sources.tool_detail, t.icon, t.id, std::nullopt, t.available});
    }
    for (const auto& t : sources.tools) {
        for (const auto& task : t.tasks) {
            auto s = first_of({{task.label, 0}, {task.english_label, 0}, {task.command_id, 50}});
            if (!s) continue;
            entries.push_back(
                {*s, task.label, t.label, task.icon, t.id, task.command_id, task.available});
        }
    }
    if (entries.size() > 1) {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PaletteEntry& a, const PaletteEntry& b) {
                             if (a.score != b.score) return a.score < b.score;
                             return a.available && !b.available;
                         });
    }
    if (entries.size() > kPaletteRows) entries.resize(kPaletteRows);
    return entries;
}

size_t palette_selection(std::optional<size_t> stored, std::string_view stored_query,
                         std::string_view query, size_t entries, bool down, bool up) {
    size_t sel = (stored && stored_query == query) ? *stored : 0;
    const size_t last = entries == 0 ? 0 : entries - 1;
    sel = std::min(sel, last);
    if (down) {
        sel = std::min(sel + 1, last);
    } else if (up && sel > 0) {
        sel -= 1;
    }
    return sel;
}

}  // namespace desktop_ui::search
