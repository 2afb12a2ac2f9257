#include "desktop-ui/canvas/select_mapping.h"

#include <algorithm>

namespace desktop_ui::page_tools {

namespace {

float at_least(float value, float least) {
    return value < least ? least : value;
}

// Turns a point of the unit square (y down) clockwise by `degrees`.
Point turn(Point p, std::uint32_t degrees) {
    switch (degrees) {
        case 90:
            return {1 - p.y, p.x};
        case 180:
            return {1 - p.x, 1 - p.y};
        case 270:
            return {p.y, 1 - p.x};
        default:
            return p;
    }
}

Point turn_back(Point p, std::uint32_t degrees) {
    switch (degrees) {
        case 90:
            return {p.y, 1 - p.x};
        case 180:
            return {1 - p.x, 1 - p.y};
        case 270:
            return {1 - p.y, p.x};
        default:
            return p;
    }
}

Point on_screen(const view::ScreenRect& r, Point n) {
    return {r.min_x + n.x * (r.max_x - r.min_x), r.min_y + n.y * (r.max_y - r.min_y)};
}

view::ScreenRect spanned(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

}  // namespace

Point page_to_screen(const PageMapping& map, Point page) {
    const Point n{page.x / map.width, page.y / map.height};
    return on_screen(map.screen, turn(n, map.rotation));
}

Point screen_to_page(const PageMapping& map, Point screen) {
    const auto& r = map.screen;
    Point n{(screen.x - r.min_x) / at_least(r.max_x - r.min_x, 0.001f),
            (screen.y - r.min_y) / at_least(r.max_y - r.min_y, 0.001f)};
    n = turn_back(n, map.rotation);
    return {n.x * map.width, n.y * map.height};
}

view::ScreenRect page_rect_to_screen(const PageMapping& map, float x0, float y0, float x1,
                                     float y1) {
    return spanned(page_to_screen(map, {x0, y0}), page_to_screen(map, {x1, y1}));
}

bool screen_rect_contains(const view::ScreenRect& rect, Point p) {
    return p.x >= rect.min_x && p.x <= rect.max_x && p.y >= rect.min_y && p.y <= rect.max_y;
}

view::ScreenRect pdf_rect_to_screen(const PageMapping& map, const view::ViewPage& page,
                                    std::array<float, 4> rect) {
    const auto& box = page.page_box;
    const float w = at_least(box[2] - box[0], 0.001f);
    const float h = at_least(box[3] - box[1], 0.001f);
    const auto corner = [&](float x, float y) {
        const Point n{(x - box[0]) / w, (box[3] - y) / h};
        return on_screen(map.screen, turn(turn(n, page.rotation), map.rotation));
    };
    return spanned(corner(rect[0], rect[1]), corner(rect[2], rect[3]));
}

std::array<double, 2> page_to_pdf(const view::ViewPage& page, Point displayed) {
    Point n{displayed.x / at_least(page.width, 0.001f),
            displayed.y / at_least(page.height, 0.001f)};
    n = turn_back(n, page.rotation);
    const auto& box = page.page_box;
    return {box[0] + static_cast<double>(n.x) * (box[2] - box[0]),
            box[3] - static_cast<double>(n.y) * (box[3] - box[1])};
}

std::array<double, 2> screen_to_pdf(const PageMapping& map, const view::ViewPage& page,
                                    Point screen) {
    const auto& r = map.screen;
    Point n{(screen.x - r.min_x) / at_least(r.max_x - r.min_x, 0.001f),
            (screen.y - r.min_y) / at_least(r.max_y - r.min_y, 0.001f)};
    n = turn_back(n, map.rotation);
    return page_to_pdf(page, {n.x * page.width, n.y * page.height});
}

}  // namespace desktop_ui::page_tools
