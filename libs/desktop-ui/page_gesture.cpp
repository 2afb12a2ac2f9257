#include "desktop-ui/page_gesture.h"

#include <algorithm>
#include <cmath>

namespace desktop_ui {
namespace {

struct UV {
    float u, v;
};

UV unrotate(UV p, std::uint16_t r) {
    switch (r) {
        case 90:
            return {p.v, 1 - p.u};
        case 180:
            return {1 - p.u, 1 - p.v};
        case 270:
            return {1 - p.v, p.u};
        default:
            return p;
    }
}

float at_least(float v, float floor) {
    return std::isnan(v) ? v : std::max(v, floor);
}

}  // namespace

PageRect screen_rect_to_page_space(const PagePlacementInfo& placement, const PageGeometry& page,
                                   const ScreenRect& rect) {
    const auto& s = placement.screen;
    const float dx = at_least(s.x1 - s.x0, 0.001F);
    const float dy = at_least(s.y1 - s.y0, 0.001F);
    const float pw = std::max(page.width, 0.001F);
    const float ph = std::max(page.height, 0.001F);
    auto map = [&](float x, float y) {
        UV p{(x - s.x0) / dx, (y - s.y0) / dy};
        p = unrotate(p, placement.view_rotation);
        p = {p.u * placement.laid_out_w / pw, p.v * placement.laid_out_h / ph};
        p = unrotate(p, page.rotation);
        return std::pair<double, double>{page.x0 + p.u * (page.x1 - page.x0),
                                         page.y1 - p.v * (page.y1 - page.y0)};
    };
    const auto a = map(rect.x0, rect.y0);
    const auto b = map(rect.x1, rect.y1);
    return {std::min(a.first, b.first), std::min(a.second, b.second), std::max(a.first, b.first),
            std::max(a.second, b.second)};
}

std::optional<std::pair<size_t, BlockGrab>> hit_text_block(const std::vector<ScreenRect>& blocks,
                                                           float px, float py, bool grab_edges) {
    for (size_t i = blocks.size(); i-- > 0;) {
        const auto& b = blocks[i];
        const bool inside = px >= b.x0 && px <= b.x1 && py >= b.y0 && py <= b.y1;
        if (grab_edges && py >= b.y0 - 6 && py <= b.y1 + 6) {
            const float g = std::min((b.x1 - b.x0) * 0.25F, 6.0F);
            const float l = px - b.x0;
            const float r = b.x1 - px;
            const bool near_l = l >= -6 && l <= g;
            const bool near_r = r >= -6 && r <= g;
            if (near_l && near_r)
                return std::pair{i, l > r ? BlockGrab::RightEdge : BlockGrab::LeftEdge};
            if (near_l) return std::pair{i, BlockGrab::LeftEdge};
            if (near_r) return std::pair{i, BlockGrab::RightEdge};
        }
        if (inside) return std::pair{i, BlockGrab::Body};
    }
    return std::nullopt;
}

DragShape shape_from_drag(DrawTool tool, const std::vector<GesturePoint>& points) {
    if (points.empty()) return std::monostate{};
    const auto first = points.front();
    const auto last = points.back();
    const double distance = std::hypot(last.x - first.x, last.y - first.y);
    auto pick = [](double v, double fallback) { return std::isnan(v) ? fallback : v; };
    const GesturePoint lo{pick(std::min(first.x, last.x), first.x),
                          pick(std::min(first.y, last.y), first.y)};
    const GesturePoint hi{pick(std::max(first.x, last.x), first.x),
                          pick(std::max(first.y, last.y), first.y)};
    switch (tool) {
        case DrawTool::Pencil:
            return InkShape{{points}};
        case DrawTool::Line:
        case DrawTool::Arrow:
            if (!(distance >= 2)) return std::monostate{};
            return LineShape{first, last, tool == DrawTool::Arrow};
        case DrawTool::Rectangle:
        case DrawTool::Oval:
            if (!(hi.x - lo.x >= 2) || !(hi.y - lo.y >= 2)) return std::monostate{};
            return BoxShape{lo, hi, tool == DrawTool::Oval};
        case DrawTool::Polygon:
        case DrawTool::Cloud:
            if (points.size() <= 2) return std::monostate{};
            return PolygonShape{points, tool == DrawTool::Cloud};
        case DrawTool::Polyline:
            if (points.size() < 2) return std::monostate{};
            return PolylineShape{points};
        default:
            return std::monostate{};
    }
}

std::array<std::pair<float, float>, 8> box_handles(const ScreenRect& b) {
    const float mx = (b.x0 + b.x1) / 2;
    const float my = (b.y0 + b.y1) / 2;
    return {{{b.x0, b.y0},
             {mx, b.y0},
             {b.x1, b.y0},
             {b.x1, my},
             {b.x1, b.y1},
             {mx, b.y1},
             {b.x0, b.y1},
             {b.x0, my}}};
}

bool near_box_handle(const ScreenRect& box, float x, float y) {
    for (auto [hx, hy] : box_handles(box)) {
        if (std::hypot(x - hx, y - hy) <= 7) return true;
    }
    return false;
}

std::array<std::pair<float, float>, 4> page_quad_to_view(
    const DisplayedPage& p, const std::array<std::pair<double, double>, 4>& corners) {
    const float w = std::max(p.right - p.left, 0.001F);
    const float h = std::max(p.top - p.bottom, 0.001F);
    std::array<std::pair<float, float>, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        const float nx = (static_cast<float>(corners[i].first) - p.left) / w;
        const float ny = (p.top - static_cast<float>(corners[i].second)) / h;
        switch (p.rotation) {
            case 90:
                out[i] = {(1 - ny) * p.shown_w, nx * p.shown_h};
                break;
            case 180:
                out[i] = {(1 - nx) * p.shown_w, (1 - ny) * p.shown_h};
                break;
            case 270:
                out[i] = {ny * p.shown_w, (1 - nx) * p.shown_h};
                break;
            default:
                out[i] = {nx * p.shown_w, ny * p.shown_h};
        }
    }
    return out;
}

}  // namespace desktop_ui
