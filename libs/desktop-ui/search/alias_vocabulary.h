#pragma once
// The built-in synonym vocabulary of the search: for canonical English labels
// of tools, panels and commands, further English and Arabic words. It knows
// nothing of which items exist; an index attaches a row's words to an item
// whose label matches one of the row's labels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_ui::search {

struct AliasEntry {
    std::vector<std::string> labels;  // normalised canonical labels
    std::vector<std::string> terms;   // normalised labels, English and Arabic aliases, in order
};

extern const std::string_view kAliasVocabulary;

// One line of the vocabulary; none for a blank line, a comment or a line
// without exactly three tab-separated columns.
std::optional<AliasEntry> parse_alias_line(std::string_view line);

// Every entry of a vocabulary text, in order.
std::vector<AliasEntry> parse_alias_text(std::string_view text);

// The built-in vocabulary, parsed once per process.
const std::vector<AliasEntry>& alias_entries();

}  // namespace desktop_ui::search
