#include "desktop-ui/search/search_index.h"

#include <algorithm>
#include <map>

#include "desktop-ui/search/alias_vocabulary.h"
#include "desktop-ui/search/search_text.h"

namespace desktop_ui::search {
namespace {

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r';
}

std::vector<std::u32string_view> words_of(std::u32string_view text) {
    std::vector<std::u32string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        const size_t start = i;
        while (i < text.size() && !is_space(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

std::optional<std::int32_t> best_of(std::optional<std::int32_t> a, std::optional<std::int32_t> b) {
    if (!a) return b;
    if (!b) return a;
    return std::max(*a, *b);
}

}  // namespace

std::optional<std::int32_t> text_score(std::string_view query, std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text == query) return 10000;
    const auto q = utf8_code_points(query);
    const auto t = utf8_code_points(text);
    const auto extra = static_cast<std::int32_t>(
        std::min<size_t>(t.size() > q.size() ? t.size() - q.size() : 0, 200));
    if (text.substr(0, query.size()) == query) return 8000 - extra;
    const auto qwords = words_of(q);
    const auto twords = words_of(t);
    const bool every_word = std::all_of(qwords.begin(), qwords.end(), [&](auto qw) {
        return std::any_of(twords.begin(), twords.end(),
                           [&](auto tw) { return tw.substr(0, qw.size()) == qw; });
    });
    if (every_word) return 6000 - extra;
    if (text.find(query) != std::string_view::npos) return 4000 - extra;
    std::u32string wanted;
    for (char32_t c : q) {
        if (!is_space(c)) wanted.push_back(c);
    }
    if (wanted.empty()) return std::nullopt;
    size_t next = 0;
    std::int32_t gaps = 0;
    for (char32_t c : t) {
        if (c == wanted[next]) {
            if (++next == wanted.size()) {
                return 2000 - extra - std::min<std::int32_t>(gaps, 200);
            }
        } else {
            ++gaps;
        }
    }
    return std::nullopt;
}

std::optional<std::int32_t> item_score(const PreparedItem& item, std::string_view query) {
    std::optional<std::int32_t> best =
        best_of(text_score(query, item.label), text_score(query, item.label_localized));
    for (const auto& keyword : item.keywords) {
        if (auto s = text_score(query, keyword)) best = best_of(best, *s - 400);
    }
    for (const auto& alias : item.aliases) {
        if (auto s = text_score(query, alias)) best = best_of(best, *s - 700);
    }
    for (const auto* category : {&item.category, &item.category_localized}) {
        if (auto s = text_score(query, *category)) best = best_of(best, *s / 3);
    }
    return best;
}

SearchIndex::SearchIndex(std::vector<SearchItem> items) : items_(std::move(items)) {
    const auto& vocabulary = alias_entries();
    prepared_.reserve(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        PreparedItem p;
        p.label = normalize_query(item.label);
        p.label_localized = normalize_query(item.label_localized);
        for (const auto& entry : vocabulary) {
            const bool matches =
                std::any_of(entry.labels.begin(), entry.labels.end(),
                            [&](auto& l) { return l == p.label || l == p.label_localized; });
            if (matches) p.aliases.insert(p.aliases.end(), entry.terms.begin(), entry.terms.end());
        }
        std::sort(p.aliases.begin(), p.aliases.end());
        p.aliases.erase(std::unique(p.aliases.begin(), p.aliases.end()), p.aliases.end());
        p.category = normalize_query(item.category);
        p.category_localized = normalize_query(item.category_localized);
        for (const auto& keyword : item.keywords) p.keywords.push_back(normalize_query(keyword));
        prepared_.push_back(std::move(p));
        by_id_.try_emplace(item.id, i);
    }
}

std::optional<size_t> SearchIndex::position_of(std::string_view id) const {
    auto it = by_id_.find(std::string(id));
    if (it == by_id_.end()) return std::nullopt;
    return it->second;
}

std::vector<ResultGroup> recent_hits(const SearchIndex& index, size_t limit,
                                     const std::vector<std::string>& recents) {
    ResultGroup group;
    group.kind = kRecentKind;
    for (const auto& id : recents) {
        if (group.hits.size() >= limit) break;
        const auto pos = index.position_of(id);
        if (!pos) continue;
        const bool kept = std::any_of(group.hits.begin(), group.hits.end(),
                                      [&](const SearchHit& h) { return h.item == *pos; });
        if (kept) continue;
        const auto n = static_cast<std::int32_t>(std::min<size_t>(group.hits.size(), 120));
        group.hits.push_back({*pos, 120 - n});
    }
    if (group.hits.empty()) return {};
    return {group};
}

std::vector<ResultGroup> SearchIndex::search(std::string_view query, size_t limit,
                                             const std::vector<std::string>& recents) const {
    if (limit == 0) return {};
    const std::string q = normalize_query(query);
    if (q.empty()) return recent_hits(*this, limit, recents);
    if (utf8_code_points(q).size() > kMaxQueryChars) return {};

    std::vector<std::optional<std::int32_t>> scores(prepared_.size());
    std::optional<std::int32_t> best;
    for (size_t i = 0; i < prepared_.size(); ++i) {
        scores[i] = item_score(prepared_[i], q);
        best = best_of(best, scores[i]);
    }
    if (!best || *best <= 4999) {
        std::vector<std::string> kept;
        for (const auto& alt : {normalize_query(latin_keys_to_arabic(query)),
                                normalize_query(arabic_keys_to_latin(query))}) {
            if (alt.empty() || alt == q || std::find(kept.begin(), kept.end(), alt) != kept.end()) {
                continue;
            }
            kept.push_back(alt);
            for (size_t i = 0; i < prepared_.size(); ++i) {
                if (auto s = item_score(prepared_[i], alt)) {
                    scores[i] = best_of(scores[i], *s - 200);
                }
            }
        }
    }
    std::unordered_map<std::string_view, std::int32_t> bonus;
    for (size_t p = 0; p < recents.size() && p < kRecentBonusDepth; ++p) {
        bonus.try_emplace(recents[p], static_cast<std::int32_t>(120 - p));
    }
    std::map<std::uint8_t, std::vector<SearchHit>> by_kind;
    for (size_t i = 0; i < prepared_.size(); ++i) {
        if (!scores[i]) continue;
        std::int32_t score = *scores[i];
        if (auto it = bonus.find(items_[i].id); it != bonus.end()) score += it->second;
        if (!items_[i].enabled) score -= 600;
        by_kind[items_[i].kind].push_back({i, score});
    }
    std::vector<ResultGroup> groups;
    for (auto& [kind, hits] : by_kind) {
        std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
            return a.score != b.score ? a.score > b.score : a.item < b.item;
        });
        if (hits.size() > limit) hits.resize(limit);
        groups.push_back({std::move(hits), kind});
    }
    std::stable_sort(groups.begin(), groups.end(), [](const ResultGroup& a, const ResultGroup& b) {
        const auto sa = a.hits.front().score;
        const auto sb = b.hits.front().score;
        return sa != sb ? sa > sb : a.kind < b.kind;
    });
    return groups;
}

}  // namespace desktop_ui::search
