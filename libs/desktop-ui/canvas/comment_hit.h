#pragma once
// Finding the comment under the pointer on a page, and the resize handle of
// the selected box comment.

#include <optional>
#include <span>
#include <vector>

#include "desktop-ui/canvas/page_geometry.h"
#include "inspect/inspect_structure.h"

namespace desktop_ui {

// What hit testing needs of the page and its document.
struct PageHitContext {
    std::uint64_t page = 0;
    PagePlacement placement;
    PageGeometry geometry;
    bool read_only = false;
    bool may_annotate = true;
};

// A page-space rectangle (x0, y0, x1, y1) mapped to the screen.
ScreenRect page_rect_to_screen(const PageHitContext& context, const std::array<float, 4>& rect);
// Text markups with quadrilaterals: one rectangle per quadrilateral; any
// other comment: its rectangle.
std::vector<ScreenRect> annotation_screen_rects(const PageHitContext& context,
                                                const kv::render::CommentEntry& comment);

// The comment drawn on top under the point: replies and pop-ups are never
// hit, nor anything in a read-only document.
const kv::render::CommentEntry* annotation_at_point(
    const PageHitContext& context, std::span<const kv::render::CommentEntry> comments,
    ScreenPoint p);

std::optional<HandleSides> comment_handle_at(const PageHitContext& context,
                                             const kv::render::CommentEntry* selected,
                                             ScreenPoint p);

}  // namespace desktop_ui
