#pragma once
// Moving several image and form placements of one page by one page-space
// offset. Each placement's Do gets a translation of its own; a placement drawn
// inside a rectangular clip of the form q, cm..., re, W, n, cm, Do, Q gets the
// translation in front of its clip rectangle, so clip and artwork move
// together. Untouched bytes stay as they were.

#include <cstdint>
#include <span>
#include <tl/expected.hpp>

#include "cos/document.h"
#include "edit/edit_error.h"

namespace kv::edit {

// `placements` are indexes into the page's page_objects list.
tl::expected<void, EditError> move_placements(cos::Document& document, std::uint64_t page_index,
                                              std::span<const std::uint64_t> placements, double dx,
                                              double dy);

}  // namespace kv::edit
