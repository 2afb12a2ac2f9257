#pragma once

// The object ids of a document's pages in document order: how a page index becomes a page.

#include <tl/expected.hpp>
#include <vector>

#include "annot/annot_error.h"
#include "cos/document.h"

namespace kv::annot {

// Distinct page-tree nodes examined at most; a larger tree is hostile.
inline constexpr std::size_t kMaxPageTreeNodes = 1'000'000;

// Depth-first walk of /Root /Pages, children in array order, each node once. NoPageTree
// when the trailer's /Root or the catalogue's /Pages is not a Reference (or /Root is not
// a dictionary); everything below /Pages is tolerated.
tl::expected<std::vector<cos::ObjectId>, AnnotError> collect_page_ids(
    const cos::Document& document);

}  // namespace kv::annot
