// Steps of document loading shared by the chain walk and the rebuild.
// Internal to libs/cos.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cos/document.h"

namespace kv::cos::detail {

// What walking the cross-reference chain from startxref produced.
struct ChainResult {
    // Set when the chain had to be given up; the index is then rebuilt.
    std::optional<CosError> abandoned;
    XrefIndex index;
    std::vector<XrefSection> sections;  // oldest first
    std::vector<DisplacedEntry> displaced;
    Dictionary trailer;
    std::vector<std::string> warnings;
};

ChainResult walk_chain(Document& doc, std::uint64_t start);

// Removes the keys a trailer inherits from a cross-reference stream, and the
// chain links.
void clean_trailer(Dictionary& trailer);

// Whether the trailer's /Root loads as a catalog.
bool catalog_is_valid(const Document& doc);

// Rebuilds the index by scanning the file for object headers, finds a
// trailer, and sets up encryption on it.
tl::expected<void, CosError> rebuild(Document& doc, const std::optional<Bytes>& password);

// Sets next_object_number from the index and the trailer's /Size.
void finish(Document& doc);

}  // namespace kv::cos::detail
