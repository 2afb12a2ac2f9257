#pragma once
// Walking the bookmarks of a document one at a time in document order (an
// item, its children, then its next sibling), never visiting an item twice,
// so cyclic or shared /First and /Next links of damaged files end.

#include <cstdint>
#include <optional>
#include <vector>

#include "cos/document.h"
#include "organize/object_ids.h"

namespace kv::organize {

struct OutlineLevel {
    // The next item to visit at this level.
    std::optional<cos::ObjectId> item;
    // Items yielded at this level so far (saturating).
    std::uint64_t count = 0;
};

struct OutlineWalker {
    std::vector<OutlineLevel> stack;
    const cos::Document* document = nullptr;
    ObjectIdSet visited;
    // Children of items at depth d are visited only when d is below this.
    std::uint64_t max_depth = 0;
    // The /First child of the last item yielded, not yet entered.
    std::optional<cos::ObjectId> pending_child;

    // A walker over the outline below `root` (an outline root's id).
    static OutlineWalker over(const cos::Document& document, cos::ObjectId root,
                              std::uint64_t max_depth);
    // A walker over the catalog's /Outlines; empty when there is none.
    static OutlineWalker over_document(const cos::Document& document, std::uint64_t max_depth);

    // Depth of the last item yielded (0 for top-level items).
    std::size_t depth() const { return stack.empty() ? 0 : stack.size() - 1; }
    // Its position among the siblings yielded under the same parent (1 first).
    std::uint64_t position() const { return stack.empty() ? 0 : stack.back().count; }
};

// The next bookmark, or none at the end.
std::optional<cos::ObjectId> next_outline_item(OutlineWalker& walker);

}  // namespace kv::organize
