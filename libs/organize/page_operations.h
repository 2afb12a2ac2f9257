#pragma once
// Page operations on an open document: deleting, rotating, inserting blank
// pages, duplicating and replacing. Each one writes the page tree flat and
// keeps page labels, navigation targets, the form, the structure tree and
// article threads consistent with the new set of pages.

#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "organize/errors.h"

namespace kv::organize {

// Deletes the pages at the given indexes (any order, repeats allowed). Form
// widgets of the removed pages leave the field tree; destinations, bookmarks,
// links, actions and the open action that led to them are cleaned; label
// ranges shift with their pages; structure elements and article beads stop
// referring to them; the page objects are freed.
tl::expected<void, OrganizeError> delete_pages(cos::Document& document,
                                               const std::vector<std::uint64_t>& indexes);

// Adds `degrees` (a multiple of 90, negative allowed) to each listed page's
// rotation; a page listed twice turns twice.
tl::expected<void, OrganizeError> rotate_pages(cos::Document& document,
                                               const std::vector<std::uint64_t>& indexes,
                                               std::int64_t degrees);

// The rotation in force on one page, 0..359.
tl::expected<std::int64_t, OrganizeError> page_rotation(const cos::Document& document,
                                                        std::uint64_t index);

// Inserts an empty page of the given size (points) before `position` (at the
// end when past the last page); returns its id.
tl::expected<cos::ObjectId, OrganizeError> insert_blank_page(cos::Document& document,
                                                             std::uint64_t position, double width,
                                                             double height);

// Inserts copies of the listed pages, in ascending page order, right after
// the last of them. The copies bring their own resources and annotations.
tl::expected<void, OrganizeError> duplicate_pages(cos::Document& document,
                                                  const std::vector<std::uint64_t>& indexes);

// Gives the pages at `targets` the contents, resources, boxes and rotation of
// the pages `source_pages` of `source`, one for one. The page objects stay, so
// links, bookmarks and the pages' own annotations keep working.
tl::expected<void, OrganizeError> replace_pages(cos::Document& document,
                                                const std::vector<std::uint64_t>& targets,
                                                const cos::Document& source,
                                                const std::vector<std::uint64_t>& source_pages);

// The array without every reference to `id`, or none when it holds none (or
// is not an array).
std::optional<cos::Array> array_without_reference(const cos::Object* value, cos::ObjectId id);

}  // namespace kv::organize
