#include "desktop-ui/view/view_geometry.h"

#include <algorithm>
#include <cmath>

namespace desktop_ui::view {

namespace {

// Raises a size to at least `least`, leaving NaN as it is.
float at_least(float value, float least) {
    return value < least ? least : value;
}

Point on_screen(const PageScreenMap& map, Point n) {
    const ScreenRect& r = map.screen_rect;
    return {r.min_x + n.x * (r.max_x - r.min_x), r.min_y + n.y * (r.max_y - r.min_y)};
}

}  // namespace

Point quarter_turn(Point p, std::uint32_t degrees) {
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

Point quarter_turn_back(Point p, std::uint32_t degrees) {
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

ScreenRect page_rect_to_screen(const PageScreenMap& map, const ViewPage& page,
                               std::array<float, 4> rect) {
    const auto& box = page.page_box;
    const float w = at_least(box[2] - box[0], 1.0f);
    const float h = at_least(box[3] - box[1], 1.0f);
    const auto corner = [&](float x, float y) {
        Point n{(x - box[0]) / w, (box[3] - y) / h};
        n = quarter_turn(quarter_turn(n, page.rotation), map.rotation);
        return on_screen(map, n);
    };
    const Point a = corner(rect[0], rect[1]);
    const Point b = corner(rect[2], rect[3]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point screen_to_page_position(const PageScreenMap& map, Point screen) {
    const ScreenRect& r = map.screen_rect;
    Point n{(screen.x - r.min_x) / at_least(r.max_x - r.min_x, 0.001f),
            (screen.y - r.min_y) / at_least(r.max_y - r.min_y, 0.001f)};
    n = quarter_turn_back(n, map.rotation);
    return {n.x * map.page_width, n.y * map.page_height};
}

TexturedQuad page_texture_quad(const PageScreenMap& map, std::array<float, 4> f) {
    const Point corners[4] = {{f[0], f[1]}, {f[2], f[1]}, {f[2], f[3]}, {f[0], f[3]}};
    const Point uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    TexturedQuad quad;
    for (int i = 0; i < 4; ++i) {
        quad[i] = {on_screen(map, quarter_turn(corners[i], map.rotation)), uvs[i]};
    }
    return quad;
}

TexturedQuad placed_image_quad(const PageScreenMap& map, const ViewPage& page,
                               std::array<double, 4> rect, std::uint32_t angle) {
    if (angle != 90 && angle != 180 && angle != 270) angle = 0;
    const double x0 = rect[0], y0 = rect[1], x1 = rect[2], y1 = rect[3];
    const double w = x1 - x0, h = y1 - y0;
    const bool turned = angle == 90 || angle == 270;
    const double ew = turned ? h : w, eh = turned ? w : h;
    const auto& box = page.page_box;
    const float bw = at_least(box[2] - box[0], 0.001f);
    const float bh = at_least(box[3] - box[1], 0.001f);
    const float sx = map.page_width != 0 ? page.width / map.page_width : 1.0f;
    const float sy = map.page_height != 0 ? page.height / map.page_height : 1.0f;
    const Point uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    TexturedQuad quad;
    for (int i = 0; i < 4; ++i) {
        const double fx = uvs[i].x * ew, fy = (1 - uvs[i].y) * eh;
        double px = x0 + fx, py = y0 + fy;
        switch (angle) {
            case 90:
                px = x1 - fy, py = y0 + fx;
                break;
            case 180:
                px = x1 - fx, py = y1 - fy;
                break;
            case 270:
                px = x0 + fy, py = y1 - fx;
                break;
            default:
                break;
        }
        Point n{(static_cast<float>(px) - box[0]) / bw, (box[3] - static_cast<float>(py)) / bh};
        n = quarter_turn(n, page.rotation);
        n = {n.x * sx, n.y * sy};
        n = quarter_turn(n, map.rotation);
        quad[i] = {on_screen(map, n), uvs[i]};
    }
    return quad;
}

}  // namespace desktop_ui::view
