#pragma once
// A new document holding copies of chosen pages: extracting and splitting.

#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// The pages (zero-based, in the order wanted) with everything they reference, the source's
// title, author, subject and keywords and its PDF/X identity; no bookmarks, labels, name
// trees, viewer preferences or open action. The source is only read.
tl::expected<cos::Document, OrganizeError> extract_pages(const cos::Document& source,
                                                         const std::vector<std::uint64_t>& pages);

}  // namespace kv::organize
