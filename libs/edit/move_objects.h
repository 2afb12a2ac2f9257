#pragma once
// Moving a mixed selection of a page's items (page text, image and form
// placements, added items) by one offset as one all-or-nothing edit, and the
// matrix that turns a placement by quarter turns.

#include <cstdint>
#include <span>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "edit/edit_error.h"
#include "edit/page_content.h"

namespace kv::edit {

enum class ItemKind : std::uint8_t { AddedItem = 0, Text = 1, Placement = 2 };

struct ItemRef {
    // An ItemKind value; any other value names no item.
    std::uint8_t kind = 0;
    std::uint64_t id = 0;
};

struct SelectableItem {
    ItemKind kind = ItemKind::Placement;
    std::uint64_t id = 0;
    std::string label;
    RectValues bounds{};
};

inline constexpr std::size_t kMaxMovedItems = 1000;

// The items of a page that can be selected together: its placements ("image"
// or "form", id = index in page_objects) and its added items ("text box" or
// "image box", id = position among the page's added items).
tl::expected<std::vector<SelectableItem>, EditError> describe_selection(
    const cos::Document& document, std::uint64_t page_index);

// Moves the selection on a copy and replaces `document` with it on success;
// on failure `document` is left as it was.
tl::expected<void, EditError> move_objects(cos::Document& document, std::uint64_t page_index,
                                           std::span<const ItemRef> selection, double dx,
                                           double dy);

// Turns about the rectangle's centre by quarter turns clockwise (two lowest
// bits), then mirrors (lowest bit of each flag).
MatrixValues quarter_turn_matrix(const RectValues& rect, std::uint32_t quarter_turns,
                                 std::uint32_t mirror_horizontal, std::uint32_t mirror_vertical);

}  // namespace kv::edit
