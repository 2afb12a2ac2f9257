#include "fonts/outline_pen.h"

namespace fonts {

Point OutlinePen::transform(float x, float y) const {
    const double ty = static_cast<double>(y) * scale;
    return {static_cast<double>(x) * scale + x_offset + skew * ty, ty};
}

void OutlinePen::add(Point p) {
    if (points >= point_limit) {
        overflow = true;
        return;
    }
    ++points;
    current.push_back(p);
}

Point OutlinePen::start() const {
    return current.empty() ? Point{x_offset, 0.0} : current.back();
}

void OutlinePen::move_to(float x, float y) {
    close();
    add(transform(x, y));
}

void OutlinePen::line_to(float x, float y) {
    add(transform(x, y));
}

void OutlinePen::quad_to(float cx, float cy, float x, float y) {
    const Point p0 = start(), p1 = transform(cx, cy), p2 = transform(x, y);
    for (int k = 1; k <= kCurveSegments; ++k) {
        const double t = static_cast<double>(k) / kCurveSegments, u = 1 - t;
        if (k == kCurveSegments) {
            add(p2);
            break;
        }
        add({u * u * p0.first + 2 * u * t * p1.first + t * t * p2.first,
             u * u * p0.second + 2 * u * t * p1.second + t * t * p2.second});
    }
}

void OutlinePen::curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y) {
    const Point p0 = start(), p1 = transform(c1x, c1y), p2 = transform(c2x, c2y),
                p3 = transform(x, y);
    for (int k = 1; k <= kCurveSegments; ++k) {
        const double t = static_cast<double>(k) / kCurveSegments, u = 1 - t;
        if (k == kCurveSegments) {
            add(p3);
            break;
        }
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        add({a * p0.first + b * p1.first + c * p2.first + d * p3.first,
             a * p0.second + b * p1.second + c * p2.second + d * p3.second});
    }
}

void OutlinePen::close() {
    if (current.size() >= 3) contours.push_back(std::move(current));
    current.clear();
}

}  // namespace fonts
