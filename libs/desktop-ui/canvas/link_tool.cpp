#include "desktop-ui/canvas/link_tool.h"

#include <algorithm>

namespace desktop_ui::page_tools {

namespace {

bool inside(const ScreenRect& r, Point p, float grow = 0) {
    return p.x >= r.x0 - grow && p.x <= r.x1 + grow && p.y >= r.y0 - grow && p.y <= r.y1 + grow;
}

view::ScreenRect to_view(const ScreenRect& r) {
    return {r.x0, r.y0, r.x1, r.y1};
}

}  // namespace

LinkToolResult link_tool_step(LinkToolState& state, const LinkToolPage& page,
                              const PagePointer& in) {
    LinkToolResult out;
    const PageHitContext& ctx = page.context;
    const ScreenRect& area = ctx.placement.rect;
    for (const auto& link : page.links) {
        const LinkRef ref{ctx.page, link.annotation_index};
        out.outlines.push_back({to_view(page_rect_to_screen(ctx, link.rect)),
                                state.selected && *state.selected == ref});
    }
    if (!page.allowed) return out;

    // Finishing a new link's rectangle.
    if (state.dragging && state.drag_page == ctx.page) {
        out.took_pointer = true;
        const Point end = in.pointer.value_or(state.drag_start);
        if (!in.drag_stopped && (in.dragging || in.drag_started)) {
            const float x0 = std::clamp(std::min(state.drag_start.x, end.x), area.x0, area.x1);
            const float x1 = std::clamp(std::max(state.drag_start.x, end.x), area.x0, area.x1);
            const float y0 = std::clamp(std::min(state.drag_start.y, end.y), area.y0, area.y1);
            const float y1 = std::clamp(std::max(state.drag_start.y, end.y), area.y0, area.y1);
            out.new_rect = view::ScreenRect{x0, y0, x1, y1};
            return out;
        }
        state.dragging = false;
        const float x0 = std::clamp(std::min(state.drag_start.x, end.x), area.x0, area.x1);
        const float x1 = std::clamp(std::max(state.drag_start.x, end.x), area.x0, area.x1);
        const float y0 = std::clamp(std::min(state.drag_start.y, end.y), area.y0, area.y1);
        const float y1 = std::clamp(std::max(state.drag_start.y, end.y), area.y0, area.y1);
        if (x1 - x0 >= kMinNewLinkPixels && y1 - y0 >= kMinNewLinkPixels) {
            const PagePoint a = screen_to_page_point(ctx.placement, ctx.geometry, {x0, y0});
            const PagePoint b = screen_to_page_point(ctx.placement, ctx.geometry, {x1, y1});
            state.new_link = NewLinkRequest{
                ctx.page,
                {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}};
        }
        return out;
    }

    if (!in.pointer) return out;
    out.on_page = inside(area, *in.pointer);
    const kv::render::LinkEntry* hit = nullptr;
    if (out.on_page) {
        for (const auto& link : page.links) {
            if (inside(page_rect_to_screen(ctx, link.rect), *in.pointer, kLinkHitGrow)) {
                hit = &link;
                break;
            }
        }
    }
    out.over_link = hit != nullptr;
    if (!out.on_page) return out;
    const std::optional<LinkRef> ref =
        hit ? std::optional(LinkRef{ctx.page, hit->annotation_index}) : std::nullopt;

    if (in.secondary_clicked && ref) {
        state.selected = ref;
        out.took_pointer = true;
        return out;
    }
    if (in.clicked || in.toolkit_double_click) {
        out.took_pointer = true;
        if (!ref) {
            state.last_click.reset();
            state.last_click_time = in.now;
            state.selected.reset();
        } else if (in.toolkit_double_click) {
            state.selected = ref;
            state.properties = ref;
            state.last_click.reset();
        } else if (state.last_click && *state.last_click == *ref &&
                   in.now - state.last_click_time < kLinkDoubleClickSeconds) {
            state.properties = ref;
            state.last_click.reset();
        } else {
            state.last_click = ref;
            state.last_click_time = in.now;
            state.selected = ref;
        }
        return out;
    }
    if (in.drag_started) {
        state.dragging = true;
        state.drag_page = ctx.page;
        state.drag_start = in.press_origin.value_or(*in.pointer);
        out.took_pointer = true;
        return out;
    }
    out.took_pointer = in.dragging;
    return out;
}

}  // namespace desktop_ui::page_tools
