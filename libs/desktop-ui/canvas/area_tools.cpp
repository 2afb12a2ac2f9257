#include "desktop-ui/canvas/area_tools.h"

#include <algorithm>

#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::page_tools {

namespace {

// The rectangle between two screen points, clamped into the page.
std::optional<view::ScreenRect> clamped_rect(const view::ScreenRect& page, Point a, Point b) {
    if (!(page.min_x <= page.max_x && page.min_y <= page.max_y)) return std::nullopt;
    const auto cx = [&](float x) { return std::clamp(x, page.min_x, page.max_x); };
    const auto cy = [&](float y) { return std::clamp(y, page.min_y, page.max_y); };
    return view::ScreenRect{std::min(cx(a.x), cx(b.x)), std::min(cy(a.y), cy(b.y)),
                            std::max(cx(a.x), cx(b.x)), std::max(cy(a.y), cy(b.y))};
}

AreaResult area_of(std::uint64_t page, const PageMapping& map, const view::ScreenRect& r) {
    const Point a = screen_to_page(map, {r.min_x, r.min_y});
    const Point b = screen_to_page(map, {r.max_x, r.max_y});
    return {
        r, page, {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool starts_here(const PagePointer& in, const PageMapping& map) {
    return in.drag_started && in.press_origin &&
           screen_rect_contains(map.screen_rect, *in.press_origin);
}

}  // namespace

AreaDrawing zoom_snapshot_step(AreaDrag& drag, std::optional<AreaResult>& result,
                               std::uint64_t page, const PageMapping& map, const PagePointer& in) {
    AreaDrawing out;
    const bool hovering = in.pointer && screen_rect_contains(map.screen_rect, *in.pointer);
    if (hovering) out.cursor = AreaCursor::Crosshair;
    if (starts_here(in, map)) drag = {true, page, *in.press_origin};
    if (drag.active && drag.page == page && in.pointer) {
        const auto rect = clamped_rect(map.screen_rect, drag.start, *in.pointer);
        if (rect) {
            if (in.dragging) out.outline = rect;
            if (in.drag_stopped) {
                drag.active = false;
                result = area_of(page, map, *rect);
            }
        }
    }
    if ((in.clicked || in.synthetic_click) && hovering && !in.drag_stopped) {
        const view::ScreenRect point{in.pointer->x, in.pointer->y, in.pointer->x, in.pointer->y};
        result = area_of(page, map, point);
    }
    return out;
}

kv::engine::DocumentEdit crop_edit(std::uint64_t page, std::array<double, 2> a,
                                   std::array<double, 2> b) {
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::SetPageBoxes;
    edit.box = kv::engine::PageBoxKind::Crop;
    edit.rect = {std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[0], b[0]),
                 std::max(a[1], b[1])};
    edit.pages = {page};
    edit.flag = true;
    return edit;
}

CropOutcome crop_step(AreaDrag& drag, view::DocView& view, bool gate_open, std::uint64_t page,
                      const PageMapping& map, const view::ViewPage& geometry,
                      const PagePointer& in) {
    CropOutcome out;
    const bool hovering = in.pointer && screen_rect_contains(map.screen_rect, *in.pointer);
    if (!gate_open) {
        if (hovering) out.drawing.cursor = AreaCursor::NotAllowed;
        return out;
    }
    if (hovering) out.drawing.cursor = AreaCursor::Crosshair;
    if (starts_here(in, map)) drag = {true, page, *in.press_origin};
    if (drag.active && drag.page == page && in.pointer) {
        const auto rect = clamped_rect(map.screen_rect, drag.start, *in.pointer);
        if (rect && in.dragging) {
            const auto& p = map.screen_rect;
            out.drawing.shade = {{p.min_x, p.min_y, p.max_x, rect->min_y},
                                 {p.min_x, rect->max_y, p.max_x, p.max_y},
                                 {p.min_x, rect->min_y, rect->min_x, rect->max_y},
                                 {rect->max_x, rect->min_y, p.max_x, rect->max_y}};
            out.drawing.outline = rect;
        }
        if (in.drag_stopped) {
            drag.active = false;
            if (rect && rect->width() >= kCropMinimumPixels &&
                rect->height() >= kCropMinimumPixels) {
                view.pending_edit =
                    crop_edit(page, screen_to_pdf(map, geometry, {rect->min_x, rect->min_y}),
                              screen_to_pdf(map, geometry, {rect->max_x, rect->max_y}));
            }
        }
    }
    if (in.toolkit_double_click && hovering) {
        view.current_page = page;
        view.page_number_text = view::page_number_text(page);
        out.open_page_boxes = true;
    }
    return out;
}

void zoom_to_area(view::DocView& view, const AreaResult& area, const view::ScreenRect& page_rect) {
    if (area.screen.width() >= kZoomFitMinimumPixels &&
        area.screen.height() >= kZoomFitMinimumPixels) {
        view::zoom_to_rectangle(view, area.screen);
        return;
    }
    const float cx = (area.screen.min_x + area.screen.max_x) / 2;
    const float cy = (area.screen.min_y + area.screen.max_y) / 2;
    const float pw = std::max(page_rect.width(), 0.001f), ph = std::max(page_rect.height(), 0.001f);
    const auto& v = view.viewport_rect;
    view.zoom = std::clamp(view.zoom * kZoomClickFactor, view::kMinZoom, view::kMaxZoom);
    view.fit_mode = FitMode::None;
    view.zoom_focus = view::ZoomFocus{
        area.page, std::clamp((cx - page_rect.min_x) / pw, 0.0f, 1.0f),
        std::clamp((cy - page_rect.min_y) / ph, 0.0f, 1.0f), v.width() / 2, v.height() / 2};
}

}  // namespace desktop_ui::page_tools
