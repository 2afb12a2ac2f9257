#pragma once
// The ranking engine of the search: items prepared once (normalised texts,
// vocabulary synonyms attached), then scored against each query by exact,
// prefix, word-prefix, containment and in-order matches, with a retry in the
// other keyboard layout, a bonus for recent choices and a penalty for items
// that cannot be used now; results grouped by kind.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace desktop_ui::search {

struct SearchItem {
    std::string id;
    std::string label;
    std::string label_localized;
    std::string category;
    std::string category_localized;
    std::vector<std::string> keywords;
    bool enabled = true;
    std::uint8_t kind = 0;
};

struct PreparedItem {
    std::string label;
    std::string label_localized;
    std::string category;
    std::string category_localized;
    std::vector<std::string> keywords;
    std::vector<std::string> aliases;  // vocabulary synonyms, sorted, unique
};

struct SearchHit {
    size_t item = 0;
    std::int32_t score = 0;
    bool operator==(const SearchHit&) const = default;
};

struct ResultGroup {
    std::vector<SearchHit> hits;
    std::uint8_t kind = 0;
};

inline constexpr std::uint8_t kRecentKind = 6;
// Longest normalised query that is searched, in characters.
inline constexpr size_t kMaxQueryChars = 512;
// Recent ids beyond this position give no bonus.
inline constexpr size_t kRecentBonusDepth = 120;

class SearchIndex {
  public:
    explicit SearchIndex(std::vector<SearchItem> items);

    std::vector<ResultGroup> search(std::string_view query, size_t limit,
                                    const std::vector<std::string>& recents) const;

    const std::vector<SearchItem>& items() const { return items_; }
    const std::vector<PreparedItem>& prepared() const { return prepared_; }
    std::optional<size_t> position_of(std::string_view id) const;

  private:
    std::vector<SearchItem> items_;
    std::vector<PreparedItem> prepared_;
    std::unordered_map<std::string, size_t> by_id_;
};

// Score of a normalised query against a normalised text; none for no match.
std::optional<std::int32_t> text_score(std::string_view query, std::string_view text);
// Best score of a prepared item against a normalised query.
std::optional<std::int32_t> item_score(const PreparedItem& item, std::string_view query);
// The recent group for an empty query.
std::vector<ResultGroup> recent_hits(const SearchIndex& index, size_t limit,
                                     const std::vector<std::string>& recents);

}  // namespace desktop_ui::search
