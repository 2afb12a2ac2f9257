#include "desktop-ui/search/alias_vocabulary.h"

#include "desktop-ui/search/search_text.h"
#include "desktop-ui/unicode_text.h"

namespace desktop_ui::search {
namespace {

std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

void add_normalised(std::vector<std::string>& out, std::string_view column) {
    for (auto piece : split(column, '|')) {
        auto norm = normalize_query(piece);
        if (!norm.empty()) out.push_back(std::move(norm));
    }
}

}  // namespace

std::optional<AliasEntry> parse_alias_line(std::string_view line) {
    if (trim_white_space(line).empty() || line.front() == '#') return std::nullopt;
    const auto columns = split(line, '\t');
    if (columns.size() != 3) return std::nullopt;
    AliasEntry entry;
    add_normalised(entry.labels, columns[0]);
    for (auto column : columns) add_normalised(entry.terms, column);
    return entry;
}

std::vector<AliasEntry> parse_alias_text(std::string_view text) {
    std::vector<AliasEntry> entries;
    auto lines = split(text, '\n');
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    for (auto line : lines) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (auto entry = parse_alias_line(line)) entries.push_back(std::move(*entry));
    }
    return entries;
}

const std::vector<AliasEntry>& alias_entries() {
    static const std::vector<AliasEntry> entries = parse_alias_text(kAliasVocabulary);
    return entries;
}

}  // namespace desktop_ui::search
