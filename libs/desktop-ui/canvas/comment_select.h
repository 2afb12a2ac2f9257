#pragma once
// Existing comments on a page: the hover outline, selection by a click or a
// right-click, moving and resizing the selected comment by dragging (one
// "Move comment" or "Resize comment" edit when the drag ends), and the
// outline and handles of the selection.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "desktop-ui/canvas/comment_hit.h"
#include "desktop-ui/canvas/select_input.h"
#include "desktop-ui/view/doc_view.h"
#include "engine/document_edit.h"

namespace desktop_ui::page_tools {

// Handles of a selected box are drawn as discs of this radius.
inline constexpr float kCommentHandleRadius = 4.5f;
inline constexpr float kCommentOutlineGrow = 2.0f;
// A resized box keeps at least this size on the screen.
inline constexpr float kMinResizePixels = 4.0f;

// A move or resize of the selected comment in progress.
struct CommentDrag {
    bool active = false;
    bool resize = false;
    std::uint64_t page = 0;
    std::uint64_t annotation = 0;
    HandleSides sides;  // resize: which edges follow the pointer
    Point start;
    Point current;
};

struct CommentSelectInput {
    PageHitContext context;
    std::span<const kv::render::CommentEntry> comments;
    bool select_tool = false;      // moving and resizing happen in the default tool only
    bool pointer_taken = false;    // an earlier tool took the pointer on this page
    bool gesture_running = false;  // a comment tool is drawing: no hover outline
};

enum class CommentPointerCursor : std::uint8_t {
    Unchanged,
    Move,
    ResizeHorizontal,
    ResizeVertical,
    ResizeDiagonal,      // top-left to bottom-right
    ResizeAntiDiagonal,  // top-right to bottom-left
};

struct CommentOutlines {
    std::vector<view::ScreenRect> hover;      // grown by 2, radius 2
    std::vector<view::ScreenRect> selection;  // grown by 2
    std::vector<Point> handles;               // top-left first, clockwise
};

struct CommentSelectResult {
    bool took_pointer = false;
    CommentPointerCursor cursor = CommentPointerCursor::Unchanged;
    CommentOutlines outlines;
};

// Runs once per drawn page before text selection.
CommentSelectResult comment_pointer_step(CommentDrag& drag, view::DocView& view,
                                         const CommentSelectInput& page, const PagePointer& input);

// The edits a finished drag makes (also used by tests).
kv::engine::DocumentEdit move_comment_edit(std::uint64_t page, std::uint64_t annotation, double dx,
                                           double dy);
kv::engine::DocumentEdit resize_comment_edit(std::uint64_t page, std::uint64_t annotation,
                                             std::array<double, 4> rect);

}  // namespace desktop_ui::page_tools
