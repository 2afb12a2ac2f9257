#include "desktop-ui/canvas/select_mapping.h"

#include <algorithm>

namespace desktop_ui::page_tools {

namespace {

float at_least(float value, float least) {
    return value < least ? least : value;
}

}  // namespace

Point page_to_screen(const PageMapping& map, Point page) {
    const Point n =
        view::quarter_turn({page.x / map.page_width, page.y / map.page_height}, map.rotation);
    const auto& r = map.screen_rect;
    return {r.min_x + n.x * (r.max_x - r.min_x), r.min_y + n.y * (r.max_y - r.min_y)};
}

Point screen_to_page(const PageMapping& map, Point screen) {
    return view::screen_to_page_position(map, screen);
}

view::ScreenRect page_rect_to_screen(const PageMapping& map, float x0, float y0, float x1,
                                     float y1) {
    const Point a = page_to_screen(map, {x0, y0});
    const Point b = page_to_screen(map, {x1, y1});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

bool screen_rect_contains(const view::ScreenRect& rect, Point p) {
    return p.x >= rect.min_x && p.x <= rect.max_x && p.y >= rect.min_y && p.y <= rect.max_y;
}

view::ScreenRect pdf_rect_to_screen(const PageMapping& map, const view::ViewPage& page,
                                    std::array<float, 4> rect) {
    return view::page_rect_to_screen(map, page, rect);
}

std::array<double, 2> page_to_pdf(const view::ViewPage& page, Point displayed) {
    const Point n = view::quarter_turn_back(
        {displayed.x / at_least(page.width, 0.001f), displayed.y / at_least(page.height, 0.001f)},
        page.rotation);
    const auto& box = page.page_box;
    return {box[0] + static_cast<double>(n.x) * (box[2] - box[0]),
            box[3] - static_cast<double>(n.y) * (box[3] - box[1])};
}

std::array<double, 2> screen_to_pdf(const PageMapping& map, const view::ViewPage& page,
                                    Point screen) {
    // Through the page as laid out on the screen, whatever size the map gives it.
    const PageMapping displayed{map.screen_rect, page.width, page.height, map.rotation};
    return page_to_pdf(page, view::screen_to_page_position(displayed, screen));
}

}  // namespace desktop_ui::page_tools
