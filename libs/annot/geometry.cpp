#include "annot/geometry.h"

#include <algorithm>
#include <cmath>

#include "annot/appearance/params.h"

namespace kv::annot {

namespace {

// Minimum and maximum where a NaN operand loses to a number (fmin/fmax semantics).
void extend(PointBounds& bounds, Point p) {
    if (!bounds.box) {
        bounds.box = Box{p.x, p.y, p.x, p.y};
        return;
    }
    Box& b = *bounds.box;
    b.x1 = std::fmin(b.x1, p.x);
    b.y1 = std::fmin(b.y1, p.y);
    b.x2 = std::fmax(b.x2, p.x);
    b.y2 = std::fmax(b.y2, p.y);
}

bool all_finite(const std::vector<double>& v) {
    return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

PointBounds extend_bounds(PointBounds bounds, const std::vector<Point>& points) {
    for (const Point& p : points) extend(bounds, p);
    return bounds;
}

PointBounds segments_bounds(PointBounds bounds, const std::vector<CurveSegment>& segments) {
    for (const CurveSegment& s : segments) {
        extend(bounds, s.c1);
        extend(bounds, s.c2);
    }
    return bounds;
}

PointBounds stroke_bounds(const std::vector<Stroke>& strokes) {
    PointBounds bounds;
    for (const Stroke& stroke : strokes) bounds = extend_bounds(bounds, stroke);
    return bounds;
}

std::optional<cos::Object> offset_coordinates(const cos::Object& object, double dx, double dy,
                                              bool all_pairs) {
    const cos::Array* array = object.as_array();
    if (array == nullptr) return std::nullopt;
    cos::Array out;
    out.reserve(array->size());
    for (std::size_t i = 0; i < array->size(); ++i) {
        const cos::Object& item = (*array)[i];
        const auto number = item.as_number();
        if (number && (i < 4 || all_pairs)) {
            out.push_back(cos::Object::real(*number + (i % 2 == 0 ? dx : dy)));
        } else {
            out.push_back(item);
        }
    }
    return cos::Object::array(std::move(out));
}

NumberList valid_quad_points(NumberList n) {
    if (!n || n->empty() || n->size() % 8 != 0) return std::nullopt;
    return n;
}

NumberList valid_line(NumberList n) {
    if (!n || n->size() != 4 || !all_finite(*n)) return std::nullopt;
    return n;
}

NumberList valid_vertices(NumberList n) {
    if (!n || n->size() < 4 || n->size() % 2 != 0 || !all_finite(*n)) return std::nullopt;
    return n;
}

NumberList valid_picture_size(NumberList n) {
    if (!n || n->size() != 2 || !((*n)[0] > 0) || !((*n)[1] > 0)) return std::nullopt;
    return n;
}

NumberList valid_callout_line(NumberList n) {
    if (!n || (n->size() != 4 && n->size() != 6)) return std::nullopt;
    return n;
}

NumberList valid_rect_differences(NumberList n) {
    if (!n || n->size() != 4) return std::nullopt;
    if (!std::all_of(n->begin(), n->end(), [](double v) { return v >= 0; })) return std::nullopt;
    return n;
}

bool has_unknown_line_ending(const std::vector<std::string>& names) {
    return std::any_of(names.begin(), names.end(),
                       [](const std::string& name) { return !is_line_ending_name(name); });
}

}  // namespace kv::annot
