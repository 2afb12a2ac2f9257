#include "desktop-ui/panels/page_geometry.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace desktop_ui {
namespace {

double axis_distance(double v, double lo, double hi) {
    if (v < lo) return lo - v;
    if (v > hi) return v - hi;
    return 0;
}

std::pair<double, double> unrotate(double u, double v, int degrees) {
    switch (degrees) {
        case 90:
            return {v, 1 - u};
        case 180:
            return {1 - u, 1 - v};
        case 270:
            return {1 - v, u};
        default:
            return {u, v};
    }
}

}  // namespace

std::optional<std::uint64_t> nearest_insertion_index(std::span<const PageSlot> slots, float x,
                                                     float y) {
    if (slots.empty()) return std::nullopt;
    std::size_t best = 0;
    if (slots.size() > 1) {
        double best_d = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const auto& r = slots[i].rect;
            double d = std::numeric_limits<double>::infinity();
            if (!(r.min_x > r.max_x) && !(r.min_y > r.max_y)) {
                const double dx = axis_distance(x, r.min_x, r.max_x);
                const double dy = axis_distance(y, r.min_y, r.max_y);
                d = dx * dx + dy * dy;
            }
            if (d < best_d) {
                best_d = d;
                best = i;
            }
        }
    }
    const PageSlot& s = slots[best];
    return x < (s.rect.min_x + s.rect.max_x) / 2 ? s.page : s.page + 1;
}

std::pair<double, double> page_point_from_view(const PagePicture& picture,
                                               const std::vector<view::ViewPage>& pages,
                                               std::uint64_t page, float x, float y) {
    const view::ViewPage& p = pages.at(page);
    const double w = std::max<double>(picture.rect.width(), 0.001);
    const double h = std::max<double>(picture.rect.height(), 0.001);
    auto [u, v] =
        unrotate((x - picture.rect.min_x) / w, (y - picture.rect.min_y) / h, picture.view_rotation);
    u *= picture.reference_width / std::max<double>(p.width, 0.001);
    v *= picture.reference_height / std::max<double>(p.height, 0.001);
    std::tie(u, v) = unrotate(u, v, p.rotation);
    const double left = p.page_box[0], bottom = p.page_box[1], right = p.page_box[2],
                 top = p.page_box[3];
    return {left + (right - left) * u, top - (top - bottom) * v};
}

}  // namespace desktop_ui
