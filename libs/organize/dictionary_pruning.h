#pragma once
// Cutting a dictionary down to a set of keys, and finding the end of an XMP list item.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "cos/object.h"

namespace kv::organize {

// Removes every entry whose key is not in `keep` (exact bytes; an empty set removes all;
// a key present twice is removed twice). Returns how many entries were removed.
std::size_t retain_dictionary_keys(cos::Dictionary& dictionary,
                                   const std::unordered_set<std::string>& keep);

// Byte offset of the first "</rdf:li>" in `text`, or none.
std::optional<std::size_t> find_rdf_li_end(std::string_view text);

}  // namespace kv::organize
