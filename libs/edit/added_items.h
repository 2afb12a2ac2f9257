#pragma once
// Items the system added to pages (text boxes and images): each is a content
// stream of its own in the page's Contents, marked /OVMark /Added, whose
// /OVAdded dictionary holds its Kind, Rect and fields. This finds them, where
// their streams lie in the page content and which area they cover.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "edit/edit_error.h"
#include "edit/page_content.h"

namespace kv::edit {

// One added item as the document lists it.
struct AddedItemRecord {
    std::uint64_t page_index = 0;
    cos::ObjectId stream;
    // "Text" or "Image".
    std::string kind;
    RectValues rect{};
};

// Page decorations found while listing, each kind once in first-seen order
// ("HeaderFooter", "Watermark", "Background"), and the added items of every
// page in page and Contents order.
struct ContentStreamUsers {
    std::vector<std::string> decorations;
    std::vector<AddedItemRecord> added_items;
};
ContentStreamUsers content_stream_users(const cos::Document& document);

struct PlacedAddedItem {
    cos::Dictionary parameters;
    RectValues bounds{};
    RectValues rect{};
    MatrixValues move_origin = kIdentity;
    MatrixValues base_ctm = kIdentity;
    MatrixValues placement = kIdentity;
    std::uint64_t stream_index = 0;
    // Index of the item's cm among the operations of `content`.
    std::uint64_t placement_op = 0;
};

struct AddedItemPlacements {
    cos::Bytes content;
    std::vector<std::size_t> stream_ends;
    std::vector<PlacedAddedItem> items;
};

// Saved matrices while walking a page for its added items.
inline constexpr std::size_t kMaxAddedItemNesting = 1024;

tl::expected<AddedItemPlacements, EditError> locate_added_items(const cos::Document& document,
                                                                std::uint64_t page_index);

// Moves the chosen added items (positions in the page's list) by a page-space
// offset, rewriting the cm that places each.
tl::expected<void, EditError> move_added_items(cos::Document& document, std::uint64_t page_index,
                                               std::span<const std::uint64_t> items, double dx,
                                               double dy);

}  // namespace kv::edit
