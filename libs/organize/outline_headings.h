#pragma once
// Bookmarks built from the headings of a tagged document, nested by heading level.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

struct HeadingEntry {
    std::string title;
    // Zero-based page the heading is on.
    std::uint64_t page = 0;
    // The heading's structure element.
    std::optional<cos::ObjectId> element;
    // A larger number is a deeper heading.
    std::uint8_t level = 1;
};

// Adds one open bookmark titled `title`, first in the outline, holding a bookmark for each
// heading (in document order), each under the nearest earlier heading of a smaller level.
// The bookmarks there before stay after it. Returns the new bookmark's path (always [0]).
tl::expected<BookmarkPath, OutlineError> outline_from_headings(
    cos::Document& document, std::string_view title, const std::vector<HeadingEntry>& headings);

}  // namespace kv::organize
