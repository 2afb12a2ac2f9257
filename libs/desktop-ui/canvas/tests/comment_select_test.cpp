#include "desktop-ui/canvas/comment_select.h"

#include <gtest/gtest.h>

#include "engine/comment_edit_data.h"

namespace desktop_ui::page_tools {
namespace {

// A letter page at 1:1 from (100, 50): PDF (x, y) is on the screen at (100 + x, 842 - y).
CommentSelectInput letter(std::span<const kv::render::CommentEntry> comments) {
    CommentSelectInput in;
    in.context.page = 0;
    in.context.placement = {{100, 50, 712, 842}, 612, 792, 0};
    in.context.geometry = {0, 0, 612, 792, 612, 792, 0};
    in.comments = comments;
    in.select_tool = true;
    return in;
}

kv::render::CommentEntry comment(std::string subtype, std::uint64_t index,
                                 std::array<float, 4> rect) {
    kv::render::CommentEntry c;
    c.subtype = std::move(subtype);
    c.annotation_index = index;
    c.rect = rect;
    return c;
}

PagePointer pointer_at(Point p, Point origin) {
    PagePointer in;
    in.pointer = p;
    in.press_origin = origin;
    return in;
}

void drag(CommentDrag& state, view::DocView& view, const CommentSelectInput& page, Point from,
          Point to) {
    PagePointer start = pointer_at(from, from);
    start.drag_started = start.dragging = true;
    comment_pointer_step(state, view, page, start);
    PagePointer move = pointer_at(to, from);
    move.dragging = true;
    comment_pointer_step(state, view, page, move);
    PagePointer stop = pointer_at(to, from);
    stop.drag_stopped = true;
    comment_pointer_step(state, view, page, stop);
}

TEST(CommentSelect, DragMovesAndHandleResizesTheSelectedBox) {
    const std::vector comments{comment("Square", 3, {100, 100, 200, 200})};
    const auto page = letter(comments);
    CommentDrag state;
    view::DocView view;
    drag(state, view, page, {250, 700}, {270, 680});
    ASSERT_EQ(view.selected_comment, (view::SelectedComment{0, 3}));
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::MoveComment);
    EXPECT_NEAR(view.pending_edit->annotation->dx, 20, 1e-3);
    EXPECT_NEAR(view.pending_edit->annotation->dy, 20, 1e-3);
    EXPECT_EQ(view.pending_edit->annotation->comment, 3u);

    // The selected box shows eight handles; the bottom-right one resizes.
    PagePointer hover = pointer_at({300, 742}, {300, 742});
    const auto shown = comment_pointer_step(state, view, page, hover);
    EXPECT_EQ(shown.outlines.handles.size(), 8u);
    EXPECT_EQ(shown.cursor, CommentPointerCursor::ResizeDiagonal);
    view.pending_edit.reset();
    drag(state, view, page, {300, 742}, {320, 762});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::ResizeComment);
    const auto& r = view.pending_edit->annotation->rect;
    EXPECT_NEAR(r.a.x, 100, 1e-3);
    EXPECT_NEAR(r.a.y, 80, 1e-3);
    EXPECT_NEAR(r.b.x, 220, 1e-3);
    EXPECT_NEAR(r.b.y, 200, 1e-3);
}

TEST(CommentSelect, MarkupsAreNotDraggedAndRightClicksSelectInAnyTool) {
    kv::render::CommentEntry highlight = comment("Highlight", 0, {100, 100, 200, 120});
    highlight.quad_points = {{100, 120, 200, 120, 100, 110, 200, 110},
                             {100, 110, 150, 110, 100, 100, 150, 100}};
    const std::vector comments{highlight, comment("Popup", 1, {0, 0, 612, 792})};
    auto page = letter(comments);
    CommentDrag state;
    view::DocView view;
    PagePointer start = pointer_at({250, 727}, {250, 727});
    start.drag_started = start.dragging = true;
    EXPECT_FALSE(comment_pointer_step(state, view, page, start).took_pointer)
        << "a drag over a highlight selects text";
    EXPECT_FALSE(state.active);

    // Hovering a highlight outlines each of its lines.
    EXPECT_EQ(comment_pointer_step(state, view, page, pointer_at({250, 727}, {250, 727}))
                  .outlines.hover.size(),
              2u);

    page.select_tool = false;
    PagePointer right = pointer_at({250, 727}, {250, 727});
    right.secondary_clicked = true;
    const auto result = comment_pointer_step(state, view, page, right);
    EXPECT_EQ(view.selected_comment, (view::SelectedComment{0, 0}));
    EXPECT_EQ(result.outlines.selection.size(), 2u);
    EXPECT_TRUE(result.outlines.handles.empty()) << "markups have no handles";
    // A right-click where only the pop-up lies clears the selection.
    right.pointer = Point{600, 300};
    comment_pointer_step(state, view, page, right);
    EXPECT_FALSE(view.selected_comment);
}

}  // namespace
}  // namespace desktop_ui::page_tools
