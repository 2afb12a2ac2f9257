#pragma once
// Folding text for case-insensitive search: the query and the searched text
// go through the same folding, so matches do not depend on case.

#include <string>
#include <string_view>

namespace kv::render {

// Dotted and dotless i fold to "i", every sigma to the small sigma, other
// characters to their full lower-case mapping.
std::string fold_for_search(std::string_view text);

}  // namespace kv::render
