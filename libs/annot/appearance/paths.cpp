#include "annot/appearance/paths.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "annot/line_endings.h"
#include "annot/number_format.h"
#include "fonts/text_util.h"

namespace kv::annot {

namespace {

constexpr double kBezierCircle = 0.55228475;
constexpr double kArrowCos = 0.8660254037844387;
constexpr double kArrowSin = 0.49999999999999994;
constexpr double kSlashTurn = 0.7071067811865476;
// Edges shorter than this carry no arcs.
constexpr double kMinCloudEdge = 0.000001;

std::string n(double v) {
    return format_number(v);
}

std::string pt(Point p) {
    return n(p.x) + ' ' + n(p.y);
}

// A non-negative count from a float: NaN and negatives give 0, overflow the largest value.
std::uint64_t saturating_count(double v) {
    if (!(v > 0)) return 0;
    if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(v);
}

}  // namespace

std::string ellipse_path(double x1, double y1, double x2, double y2) {
    const double cx = (x1 + x2) / 2;
    const double cy = (y1 + y2) / 2;
    const double rx = (x2 - x1) / 2;
    const double ry = (y2 - y1) / 2;
    const double kx = kBezierCircle * rx;
    const double ky = kBezierCircle * ry;
    std::string out = n(cx + rx) + ' ' + n(cy) + " m\n";
    out += curve_operator_text(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    out += curve_operator_text(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    out += curve_operator_text(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    out += curve_operator_text(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    out += "h\n";
    return out;
}

bool line_ending_path(std::string& content, std::string_view style, Point p, Point q, double w) {
    if (style == "None") return true;
    if (!fonts::decode_utf8(style)) return false;
    const auto ending = parse_line_ending(style);
    if (!ending) return false;
    const double dx = q.x - p.x;
    const double dy = q.y - p.y;
    const double length = std::hypot(dx, dy);
    if (!std::isfinite(dx) || !std::isfinite(dy) || !std::isfinite(length)) return false;
    // The end point itself must be writable too, or the path would carry a non-number.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    if (length == 0) return true;
    const double size = 3 * std::max(w, 0.0) + 6;
    if (!std::isfinite(size)) return false;
    const double h = size / 2;
    double ux = dx / length;
    double uy = dy / length;
    const auto at = [&](double ax, double ay) { return Point{p.x + ax, p.y + ay}; };
    const auto arrow = [&](const char* paint) {
        const Point a1 =
            at(size * (ux * kArrowCos - uy * kArrowSin), size * (uy * kArrowCos + ux * kArrowSin));
        const Point a2 =
            at(size * (ux * kArrowCos + uy * kArrowSin), size * (uy * kArrowCos - ux * kArrowSin));
        content += pt(a1) + " m " + pt(p) + " l " + pt(a2) + " l " + paint + '\n';
    };
    switch (*ending) {
        case LineEnding::None:
            return true;
        case LineEnding::Square:
            content += n(p.x - h) + ' ' + n(p.y - h) + ' ' + n(size) + ' ' + n(size) + " re h B\n";
            return true;
        case LineEnding::Circle:
            content += ellipse_path(p.x - h, p.y - h, p.x + h, p.y + h) + "B\n";
            return true;
        case LineEnding::Diamond:
            content += pt(at(h * ux, h * uy)) + " m " + pt(at(-h * uy, h * ux)) + " l " +
                       pt(at(-h * ux, -h * uy)) + " l " + pt(at(h * uy, -h * ux)) + " l h B\n";
            return true;
        case LineEnding::OpenArrow:
            arrow("S");
            return true;
        case LineEnding::ClosedArrow:
            arrow("h B");
            return true;
        case LineEnding::ROpenArrow:
            ux = -ux;
            uy = -uy;
            arrow("S");
            return true;
        case LineEnding::RClosedArrow:
            ux = -ux;
            uy = -uy;
            arrow("h B");
            return true;
        case LineEnding::Butt:
            content += pt(at(h * uy, -h * ux)) + " m " + pt(at(-h * uy, h * ux)) + " l S\n";
            return true;
        case LineEnding::Slash: {
            const double nx = kSlashTurn * (ux + uy);
            const double ny = kSlashTurn * (uy - ux);
            content += pt(at(h * nx, h * ny)) + " m " + pt(at(-h * nx, -h * ny)) + " l S\n";
            return true;
        }
    }
    return false;
}

std::string cloud_path(const std::vector<Point>& vertices, double arc_size) {
    std::string out;
    const std::size_t count = vertices.size();
    double area = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = vertices[i];
        const Point& b = vertices[(i + 1) % count];
        area += a.x * b.y - a.y * b.x;
    }
    const double side = area >= 0 ? 1.0 : -1.0;  // NaN compares false: -1
    const double target = 2 * arc_size;
    for (std::size_t i = 0; i < count; ++i) {
        const Point& a = vertices[i];
        const Point& b = vertices[(i + 1) % count];
        if (i == 0) out += pt(a) + " m\n";
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        if (length < kMinCloudEdge) continue;
        std::uint64_t arcs =
            std::min(saturating_count(std::round(length / target)), kMaxArcsPerEdge);
        if (arcs == 0) arcs = 1;
        const double chord = length / static_cast<double>(arcs);
        const double step_x = dx / length * chord;
        const double step_y = dy / length * chord;
        const double off_x = side * dy / length * (2.0 / 3.0 * chord);
        const double off_y = -side * dx / length * (2.0 / 3.0 * chord);
        for (std::uint64_t k = 0; k < arcs; ++k) {
            const double kd = static_cast<double>(k);
            const Point start{a.x + kd * step_x, a.y + kd * step_y};
            const Point end{a.x + (kd + 1) * step_x, a.y + (kd + 1) * step_y};
            out += curve_operator_text(start.x + off_x, start.y + off_y, end.x + off_x,
                                       end.y + off_y, end.x, end.y);
        }
    }
    out += "h\n";
    return out;
}

std::vector<CurveSegment> smooth_segments(const std::vector<Point>& points) {
    std::vector<CurveSegment> segments;
    const std::size_t count = points.size();
    if (count < 2) return segments;
    const auto at = [&](std::ptrdiff_t i) -> const Point& {
        const auto clamped =
            std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(count) - 1);
        return points[static_cast<std::size_t>(clamped)];
    };
    segments.reserve(count - 1);
    for (std::ptrdiff_t i = 0; i + 1 < static_cast<std::ptrdiff_t>(count); ++i) {
        const Point& prev = at(i - 1);
        const Point& cur = at(i);
        const Point& next = at(i + 1);
        const Point& after = at(i + 2);
        segments.push_back({{cur.x + (next.x - prev.x) / 6, cur.y + (next.y - prev.y) / 6},
                            {next.x - (after.x - cur.x) / 6, next.y - (after.y - cur.y) / 6},
                            next});
    }
    return segments;
}

std::string smooth_path_text(const std::vector<Point>& points) {
    std::string out;
    for (const CurveSegment& s : smooth_segments(points)) {
        out += curve_operator_text(s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.end.x, s.end.y);
    }
    return out;
}

}  // namespace kv::annot
