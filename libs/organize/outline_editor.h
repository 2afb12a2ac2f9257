#pragma once
// Editing the outline (bookmarks): adding, renaming, moving, deleting and retargeting
// bookmarks addressed by their path in the tree, with every /Count kept right. Also the
// outline helpers that other outline code shares.

#include <cstdint>
#include <optional>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"
#include "organize/object_ids.h"

namespace kv::organize {

// The outline root: the catalog's /Outlines when it is a reference; none otherwise.
std::optional<cos::ObjectId> outline_root(const cos::Document& document);

// The children of an outline node: its /First, then each /Next, while they are references
// to dictionaries not yet in `visited`. Each child returned is added to `visited`.
std::vector<cos::ObjectId> outline_children(const cos::Document& document, cos::ObjectId node,
                                            ObjectIdSet& visited);

// Whether a bookmark dictionary is shown open: a /Count of at least 1.
bool outline_item_open(const cos::Dictionary& item);

struct ResolvedBookmark {
    cos::ObjectId bookmark;
    cos::ObjectId parent;
};

// The bookmark at `path` and its parent; NotFound for the empty path, a document without an
// outline, or an index past the children of its level.
tl::expected<ResolvedBookmark, OutlineError> resolve_bookmark_path(const cos::Document& document,
                                                                   const BookmarkPath& path);

// The node a parent path names: the bookmark at a non-empty path, the root for the empty
// path (created and linked from the catalog when missing).
tl::expected<cos::ObjectId, OutlineError> bookmark_parent(cos::Document& document,
                                                          const BookmarkPath& path);

// Sets `key` of the stored dictionary `id` to `value`, or removes it when there is no value.
// Nothing is stored when the entry already is as wanted.
tl::expected<void, cos::CosError> set_entry(cos::Document& document, cos::ObjectId id,
                                            std::string_view key, std::optional<cos::Object> value);

// Writes /Parent, /Prev and /Next of each child and /First and /Last of the parent.
tl::expected<void, OutlineError> relink_children(cos::Document& document, cos::ObjectId parent,
                                                 const std::vector<cos::ObjectId>& children);

// [page /XYZ null null null]: to the page, keeping position and zoom.
cos::Object xyz_destination(cos::ObjectId page);
// The same for a zero-based page index; PageDoesNotExist past the last page.
tl::expected<cos::Object, OrganizeError> page_destination(const cos::Document& document,
                                                          std::uint64_t page);

// Recomputes every /Count of the outline: the root's is the number of bookmarks visible at
// first, an open bookmark's the number of its visible descendants, a closed one's minus the
// number that opening it would show; childless nodes have none.
tl::expected<void, OutlineError> recompute_outline_counts(cos::Document& document);

// The new bookmark's path.
tl::expected<BookmarkPath, OutlineError> add_bookmark(cos::Document& document,
                                                      const BookmarkPath& parent,
                                                      std::uint64_t position,
                                                      std::string_view title, std::uint64_t page);
tl::expected<void, OutlineError> rename_bookmark(cos::Document& document, const BookmarkPath& path,
                                                 std::string_view title);
// The bookmark's new path.
tl::expected<BookmarkPath, OutlineError> move_bookmark(cos::Document& document,
                                                       const BookmarkPath& path,
                                                       const BookmarkPath& new_parent,
                                                       std::uint64_t position);
// The bookmark and its descendants stay in the document, unreferenced.
tl::expected<void, OutlineError> delete_bookmark(cos::Document& document, const BookmarkPath& path);
// Points the bookmark at the page with a /Dest; a former /A action is removed.
tl::expected<void, OutlineError> set_bookmark_destination(cos::Document& document,
                                                          const BookmarkPath& path,
                                                          std::uint64_t page);

}  // namespace kv::organize
