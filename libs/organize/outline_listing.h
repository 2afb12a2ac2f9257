#pragma once
// Reading the outline as a flat list of bookmarks in document order, in pieces, with the page
// each bookmark goes to.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/named_destinations.h"
#include "organize/object_ids.h"

namespace kv::organize {

// Destinations are followed through this many levels of names, references and /D entries.
inline constexpr std::uint64_t kMaxListedDestinationNesting = 8;

struct OutlineItem {
    // Zero-based target page; none when it cannot be resolved.
    std::optional<std::uint64_t> page;
    BookmarkPath path;
    std::string title;
    cos::ObjectId id;
    bool open = false;
};

struct OutlineListing {
    std::vector<OutlineItem> items;
    bool has_more = false;
    // The skip value that continues the listing when has_more is set.
    std::uint64_t next_offset = 0;
};

using PageIndexMap = std::unordered_map<cos::ObjectId, std::uint64_t, ObjectIdHash>;

// Bookmarks down to `max_depth` levels below the top (0: top level only), after skipping
// `skip` of them, at most `max_count` (the largest value: no maximum). Damaged outlines give
// fewer items, never an error.
OutlineListing list_outline_items(
    const cos::Document& document, std::uint64_t max_depth, std::uint64_t skip,
    std::uint64_t max_count = std::numeric_limits<std::uint64_t>::max());

// The zero-based page a destination value goes to (explicit, named, or an action's /D).
std::optional<std::uint64_t> resolve_destination_page(const cos::Document& document,
                                                      const PageIndexMap& pages,
                                                      DestinationIndex& names,
                                                      const cos::Object& destination,
                                                      std::uint64_t nesting = 0);

// A bookmark title as shown: NULs and then white space cut from both ends.
std::string clean_title(std::string title);

}  // namespace kv::organize
