#include "desktop-ui/canvas/comment_select.h"

#include <algorithm>
#include <memory>

#include "engine/comment_edit_data.h"

namespace desktop_ui::page_tools {

namespace {

bool is_text_markup(const std::string& subtype) {
    return subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
           subtype == "Squiggly";
}

bool is_callout(const kv::render::CommentEntry& c) {
    return c.intent && (*c.intent == "FreeTextCallout" || *c.intent == "/FreeTextCallout");
}

view::ScreenRect grown(const ScreenRect& r) {
    return {r.x0 - kCommentOutlineGrow, r.y0 - kCommentOutlineGrow, r.x1 + kCommentOutlineGrow,
            r.y1 + kCommentOutlineGrow};
}

ScreenPoint sp(Point p) {
    return {p.x, p.y};
}

bool on_page(const CommentSelectInput& page, const std::optional<Point>& p) {
    if (!p) return false;
    const auto& r = page.context.placement.rect;
    return p->x >= r.x0 && p->x <= r.x1 && p->y >= r.y0 && p->y <= r.y1;
}

const kv::render::CommentEntry* selected_on_page(const view::DocView& view,
                                                 const CommentSelectInput& page) {
    if (!view.selected_comment || view.selected_comment->page != page.context.page) return nullptr;
    for (const auto& c : page.comments) {
        if (c.page == page.context.page && !c.in_reply_to && c.subtype != "Popup" &&
            c.annotation_index == view.selected_comment->annotation)
            return &c;
    }
    return nullptr;
}

// The comment's rectangle on the screen with the drag in progress applied.
ScreenRect dragged_rect(const CommentDrag& drag, const ScreenRect& r) {
    const float dx = drag.current.x - drag.start.x, dy = drag.current.y - drag.start.y;
    if (!drag.resize) return {r.x0 + dx, r.y0 + dy, r.x1 + dx, r.y1 + dy};
    ScreenRect out = r;
    if (drag.sides.horizontal < 0) out.x0 = std::min(r.x0 + dx, r.x1 - kMinResizePixels);
    if (drag.sides.horizontal > 0) out.x1 = std::max(r.x1 + dx, r.x0 + kMinResizePixels);
    if (drag.sides.vertical < 0) out.y0 = std::min(r.y0 + dy, r.y1 - kMinResizePixels);
    if (drag.sides.vertical > 0) out.y1 = std::max(r.y1 + dy, r.y0 + kMinResizePixels);
    return out;
}

CommentPointerCursor cursor_of(HandleSides s) {
    if (s.horizontal == 0) return CommentPointerCursor::ResizeVertical;
    if (s.vertical == 0) return CommentPointerCursor::ResizeHorizontal;
    return s.horizontal == s.vertical ? CommentPointerCursor::ResizeDiagonal
                                      : CommentPointerCursor::ResizeAntiDiagonal;
}

}  // namespace

kv::engine::DocumentEdit move_comment_edit(std::uint64_t page, std::uint64_t annotation, double dx,
                                           double dy) {
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = page;
    data->comment = annotation;
    data->dx = dx;
    data->dy = dy;
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::MoveComment;
    edit.pages = {page};
    edit.objects = {annotation};
    edit.annotation = std::move(data);
    return edit;
}

kv::engine::DocumentEdit resize_comment_edit(std::uint64_t page, std::uint64_t annotation,
                                             std::array<double, 4> rect) {
    auto data = std::make_shared<kv::engine::AnnotationEditData>();
    data->page = page;
    data->comment = annotation;
    data->rect = {{std::min(rect[0], rect[2]), std::min(rect[1], rect[3])},
                  {std::max(rect[0], rect[2]), std::max(rect[1], rect[3])}};
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::ResizeComment;
    edit.pages = {page};
    edit.objects = {annotation};
    edit.annotation = std::move(data);
    return edit;
}

CommentSelectResult comment_pointer_step(CommentDrag& drag, view::DocView& view,
                                         const CommentSelectInput& page, const PagePointer& in) {
    CommentSelectResult out;
    const PageHitContext& ctx = page.context;
    const bool pointer_here = on_page(page, in.pointer);

    // A right-click selects the comment under it, in every tool.
    if (!page.pointer_taken && in.secondary_clicked && pointer_here) {
        const auto* hit = annotation_at_point(ctx, page.comments, sp(*in.pointer));
        if (hit) {
            view.selected_comment = view::SelectedComment{ctx.page, hit->annotation_index};
        } else {
            view.selected_comment.reset();
        }
    }

    const auto* selected = selected_on_page(view, page);
    if (page.select_tool && !page.pointer_taken) {
        if (drag.active && drag.page == ctx.page) {
            if (in.pointer) drag.current = *in.pointer;
            out.took_pointer = true;
            if (in.drag_stopped || !(in.dragging || in.drag_started)) {
                drag.active = false;
                if (selected && selected->annotation_index == drag.annotation) {
                    const ScreenRect before = page_rect_to_screen(ctx, selected->rect);
                    const ScreenRect after = dragged_rect(drag, before);
                    if (drag.resize) {
                        const PagePoint a =
                            screen_to_page_point(ctx.placement, ctx.geometry, {after.x0, after.y0});
                        const PagePoint b =
                            screen_to_page_point(ctx.placement, ctx.geometry, {after.x1, after.y1});
                        if (after.x0 != before.x0 || after.x1 != before.x1 ||
                            after.y0 != before.y0 || after.y1 != before.y1)
                            view.pending_edit = resize_comment_edit(ctx.page, drag.annotation,
                                                                    {a.x, a.y, b.x, b.y});
                    } else if (drag.current.x != drag.start.x || drag.current.y != drag.start.y) {
                        const PagePoint a =
                            screen_to_page_point(ctx.placement, ctx.geometry, sp(drag.start));
                        const PagePoint b =
                            screen_to_page_point(ctx.placement, ctx.geometry, sp(drag.current));
                        view.pending_edit =
                            move_comment_edit(ctx.page, drag.annotation, b.x - a.x, b.y - a.y);
                    }
                }
            }
        } else if (in.drag_started && on_page(page, in.press_origin)) {
            const ScreenPoint origin = sp(*in.press_origin);
            if (const auto handle = comment_handle_at(ctx, selected, origin);
                handle && selected && !selected->locked) {
                drag = {true,
                        true,
                        ctx.page,
                        selected->annotation_index,
                        *handle,
                        *in.press_origin,
                        in.pointer.value_or(*in.press_origin)};
                out.took_pointer = true;
            } else if (const auto* hit = annotation_at_point(ctx, page.comments, origin);
                       hit && !is_text_markup(hit->subtype) && !hit->locked) {
                view.selected_comment = view::SelectedComment{ctx.page, hit->annotation_index};
                selected = hit;
                drag = {true,
                        false,
                        ctx.page,
                        hit->annotation_index,
                        {},
                        *in.press_origin,
                        in.pointer.value_or(*in.press_origin)};
                out.took_pointer = true;
            }
        } else if (in.clicked && pointer_here) {
            const auto* hit = annotation_at_point(ctx, page.comments, sp(*in.pointer));
            if (hit && !is_text_markup(hit->subtype)) {
                view.selected_comment = view::SelectedComment{ctx.page, hit->annotation_index};
                selected = hit;
                out.took_pointer = true;
            } else if (hit) {
                view.selected_comment = view::SelectedComment{ctx.page, hit->annotation_index};
                selected = hit;
            } else if (selected) {
                view.selected_comment.reset();
                selected = nullptr;
            }
        }
        if (pointer_here && !drag.active) {
            if (const auto handle = comment_handle_at(ctx, selected, sp(*in.pointer))) {
                out.cursor = cursor_of(*handle);
            } else if (const auto* hit = annotation_at_point(ctx, page.comments, sp(*in.pointer));
                       hit && !is_text_markup(hit->subtype)) {
                out.cursor = CommentPointerCursor::Move;
            }
        } else if (drag.active && drag.page == ctx.page) {
            out.cursor = drag.resize ? cursor_of(drag.sides) : CommentPointerCursor::Move;
        }
    }

    // Outlines.
    if (page.select_tool && !page.gesture_running && !drag.active && pointer_here) {
        const auto* hover = annotation_at_point(ctx, page.comments, sp(*in.pointer));
        if (hover && hover != selected)
            for (const auto& r : annotation_screen_rects(ctx, *hover))
                out.outlines.hover.push_back(grown(r));
    }
    if (selected && !ctx.read_only) {
        if (is_text_markup(selected->subtype) && !selected->quad_points.empty()) {
            for (const auto& r : annotation_screen_rects(ctx, *selected))
                out.outlines.selection.push_back(grown(r));
        } else {
            ScreenRect r = page_rect_to_screen(ctx, selected->rect);
            if (drag.active && drag.page == ctx.page &&
                drag.annotation == selected->annotation_index)
                r = dragged_rect(drag, r);
            const view::ScreenRect g = grown(r);
            out.outlines.selection.push_back(g);
            if (ctx.may_annotate && is_box_annotation(selected->subtype, is_callout(*selected))) {
                const float mx = (g.min_x + g.max_x) / 2, my = (g.min_y + g.max_y) / 2;
                out.outlines.handles = {{g.min_x, g.min_y}, {mx, g.min_y},      {g.max_x, g.min_y},
                                        {g.max_x, my},      {g.max_x, g.max_y}, {mx, g.max_y},
                                        {g.min_x, g.max_y}, {g.min_x, my}};
            }
        }
    }
    return out;
}

}  // namespace desktop_ui::page_tools
