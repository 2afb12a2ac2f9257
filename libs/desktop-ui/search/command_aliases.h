#pragma once
// Extra search words, English and Arabic, for a few tools, panels and
// commands whose labels lack the words users look for ("merge" for Combine
// files). Keyed by entry id; separate from the vocabulary keyed by labels.

#include <string>
#include <string_view>
#include <vector>

namespace desktop_ui::search {

extern const std::string_view kCommandAliasTable;

// The aliases of one entry: the id itself, then the words of every row of
// `table` that names the id exactly, in row order.
std::vector<std::string> entry_aliases(std::string_view id,
                                       std::string_view table = kCommandAliasTable);

}  // namespace desktop_ui::search
