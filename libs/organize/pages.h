#pragma once
// The pages of a document as page organisation sees them, and the one writer
// of the page tree: every operation that changes the order or the set of pages
// hands its final list to write_flat_page_tree.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// One page: its object id and the values of /Resources, /MediaBox, /CropBox
// and /Rotate that apply to it (its own or the nearest ancestor's), as stored:
// references stay references.
struct PageItem {
    cos::ObjectId id;
    std::vector<std::pair<std::string, cos::Object>> inherited;

    // The value that applies for `key`, or null.
    const cos::Object* inherited_value(std::string_view key) const;
};

// The page-tree root named by the catalog's /Pages reference.
tl::expected<cos::ObjectId, OrganizeError> pages_root(const cos::Document& document);

// The pages in document order (the object layer's walk: cycles, repeated and
// missing nodes shorten the list, never fail it).
tl::expected<std::vector<PageItem>, OrganizeError> collect_pages(const cos::Document& document);

tl::expected<std::uint64_t, OrganizeError> page_count(const cos::Document& document);

// Makes the listed pages, in order, the only kids of the root. Each page gets
// the inheritable attributes it used to inherit as entries of its own.
tl::expected<void, OrganizeError> write_flat_page_tree(cos::Document& document,
                                                       const std::vector<PageItem>& pages);

// Moves the selected pages, in ascending page order, as one block before the
// `position`-th of the pages that are not moved (the end when past them).
tl::expected<void, OrganizeError> move_page_block(cos::Document& document,
                                                  const std::vector<std::uint64_t>& indices,
                                                  std::uint64_t position);

}  // namespace kv::organize
