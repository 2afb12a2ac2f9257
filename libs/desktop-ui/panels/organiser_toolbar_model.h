#pragma once
// The page organiser's toolbar: the page operations on the pages selected in
// the page grid, each placed as the view's one pending edit, or asked of a
// dialog; and which buttons are enabled.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"

namespace desktop_ui {

// The dialogs the toolbar asks the organise-pages view to open.
enum class PageDialogRequest : std::uint8_t {
    InsertFromFile = 0,
    Replace = 2,
    Extract = 4,
    Split = 5
};

struct OrganiserSelection {
    std::span<const std::uint64_t> pages;  // ascending
    std::uint64_t first = 0;               // F, 0 when nothing is selected
    std::uint64_t last = 0;                // L, 0 when nothing is selected
    std::uint64_t page_count = 0;
};

bool organiser_can_delete(const OrganiserSelection& s);
bool organiser_can_move_earlier(const OrganiserSelection& s);
bool organiser_can_move_later(const OrganiserSelection& s);

kv::engine::DocumentEdit rotate_pages_edit(std::span<const std::uint64_t> pages,
                                           std::int32_t degrees);
kv::engine::DocumentEdit delete_pages_edit(std::span<const std::uint64_t> pages);
// Moves the pages so that the first lands at `landing` of the new order
// (the others following it).
kv::engine::DocumentEdit move_pages_edit(std::span<const std::uint64_t> pages,
                                         std::uint64_t landing, std::uint64_t page_count);
// A blank page right after page L with its size; none without such a page.
std::optional<kv::engine::DocumentEdit> insert_blank_after_edit(
    const OrganiserSelection& s, std::span<const view::ViewPage> pages);

// Dropping dragged pages in the Pages panel before the page at `insertion`
// (the page count for the end): the pages move together so that the first
// lands at the insertion index less the dragged pages before it; the view's
// current page and selection follow them. None when they already sit there.
std::optional<kv::engine::DocumentEdit> page_drop(DocView& view, std::vector<std::uint64_t> dragged,
                                                  std::uint64_t insertion);

enum class OrganiserButton : std::uint8_t {
    RotateCcw,
    RotateCw,
    Delete,
    InsertBlank,
    InsertFromFile,
    Replace,
    Extract,
    Split,
    MoveEarlier,
    MoveLater,
};

// A button's click: the pending edit it places in the view, or the dialog it
// asks for. Disabled buttons do nothing.
std::optional<PageDialogRequest> organiser_click(DocView& view, OrganiserButton button,
                                                 const OrganiserSelection& s,
                                                 std::span<const view::ViewPage> pages);

}  // namespace desktop_ui
