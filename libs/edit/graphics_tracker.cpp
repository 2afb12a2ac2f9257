#include "edit/graphics_tracker.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

namespace kv::edit {

GraphicsTracker GraphicsTracker::starting_with(const RectValues& clip) {
    GraphicsTracker t;
    t.clip_rect = clip;
    return t;
}

std::optional<RectValues> intersect_rect(const RectValues& a, const RectValues& b) {
    const auto pick = [](double x, double y, bool larger) {
        if (std::isnan(x)) return y;
        if (std::isnan(y)) return x;
        return larger ? std::max(x, y) : std::min(x, y);
    };
    const RectValues r{pick(a[0], b[0], true), pick(a[1], b[1], true), pick(a[2], b[2], false),
                       pick(a[3], b[3], false)};
    for (double v : r) {
        if (!std::isfinite(v)) return std::nullopt;
    }
    if (!(r[2] > r[0]) || !(r[3] > r[1])) return std::nullopt;
    return r;
}

namespace {

constexpr std::string_view kPathOperators[] = {"m", "l", "c", "v", "y", "re", "cm"};
constexpr std::string_view kPaintOperators[] = {"B", "F", "S",  "b",  "f",
                                                "n", "s", "B*", "b*", "f*"};

bool one_of(std::string_view name, std::span<const std::string_view> set) {
    return std::find(set.begin(), set.end(), name) != set.end();
}

std::array<double, 2> apply(const MatrixValues& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// The numbers among the operands, in order.
std::vector<double> numbers(const std::vector<cos::Object>& operands) {
    std::vector<double> out;
    for (const cos::Object& o : operands) {
        if (auto v = o.as_number()) out.push_back(*v);
    }
    return out;
}

// The last point of the path, for v; none when the path is empty.
std::optional<std::array<double, 2>> current_point(const Path& path) {
    if (path.empty()) return std::nullopt;
    const PathElement& last = path.back();
    switch (last.kind) {
        case PathElement::Kind::Move:
        case PathElement::Kind::Line:
            return std::array<double, 2>{last.points[0], last.points[1]};
        case PathElement::Kind::Curve:
            return std::array<double, 2>{last.points[4], last.points[5]};
        case PathElement::Kind::Close:
            for (auto it = path.rbegin(); it != path.rend(); ++it) {
                if (it->kind == PathElement::Kind::Move)
                    return std::array<double, 2>{it->points[0], it->points[1]};
            }
            return std::nullopt;
    }
    return std::nullopt;
}

void extend_path(GraphicsTracker& t, std::string_view op, const std::vector<double>& v) {
    const MatrixValues& m = t.ctm;
    const auto point = [&](std::size_t i) { return apply(m, v[i], v[i + 1]); };
    auto push = [&](PathElement::Kind kind, std::array<double, 2> p) {
        PathElement e;
        e.kind = kind;
        e.points[0] = p[0];
        e.points[1] = p[1];
        t.current_path.push_back(e);
    };
    auto curve = [&](std::array<double, 2> c1, std::array<double, 2> c2,
                     std::array<double, 2> end) {
        PathElement e;
        e.kind = PathElement::Kind::Curve;
        e.points = {c1[0], c1[1], c2[0], c2[1], end[0], end[1]};
        t.current_path.push_back(e);
    };
    if (op == "m" && v.size() >= 2) {
        push(PathElement::Kind::Move, point(0));
    } else if (op == "l" && v.size() >= 2) {
        push(PathElement::Kind::Line, point(0));
    } else if (op == "c" && v.size() >= 6) {
        curve(point(0), point(2), point(4));
    } else if (op == "v" && v.size() >= 4) {
        const auto start = current_point(t.current_path);
        curve(start ? *start : point(0), point(0), point(2));
    } else if (op == "y" && v.size() >= 4) {
        curve(point(0), point(2), point(2));
    } else if (op == "re" && v.size() >= 4) {
        const double x = v[0], y = v[1], w = v[2], h = v[3];
        push(PathElement::Kind::Move, apply(m, x, y));
        push(PathElement::Kind::Line, apply(m, x + w, y));
        push(PathElement::Kind::Line, apply(m, x + w, y + h));
        push(PathElement::Kind::Line, apply(m, x, y + h));
        PathElement close;
        close.kind = PathElement::Kind::Close;
        t.current_path.push_back(close);
    } else if (op == "h") {
        PathElement close;
        close.kind = PathElement::Kind::Close;
        t.current_path.push_back(close);
    }
}

// Widens [lo, hi] by the extremes of one coordinate of a cubic Bézier.
void cubic_extremes(double p0, double p1, double p2, double p3, double& lo, double& hi) {
    const auto value = [&](double s) {
        const double u = 1 - s;
        return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
    };
    // Derivative: a s^2 + b s + c.
    const double a = -p0 + 3 * p1 - 3 * p2 + p3;
    const double b = 2 * (p0 - 2 * p1 + p2);
    const double c = p1 - p0;
    std::vector<double> roots;
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) roots.push_back(-c / b);
    } else {
        const double disc = b * b - 4 * a * c;
        if (disc >= 0) {
            const double r = std::sqrt(disc);
            roots.push_back((-b + r) / (2 * a));
            roots.push_back((-b - r) / (2 * a));
        }
    }
    for (double s : roots) {
        if (s > 0 && s < 1) {
            const double x = value(s);
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
}

}  // namespace

std::optional<RectValues> path_bounds(const Path& path) {
    constexpr double kMax = std::numeric_limits<double>::max();
    RectValues r{kMax, kMax, -kMax, -kMax};
    bool any = false;
    std::array<double, 2> cursor{0, 0};
    const auto take = [&](double x, double y) {
        r[0] = std::min(r[0], x);
        r[1] = std::min(r[1], y);
        r[2] = std::max(r[2], x);
        r[3] = std::max(r[3], y);
        any = true;
    };
    std::array<double, 2> subpath_start{0, 0};
    for (const PathElement& e : path) {
        switch (e.kind) {
            case PathElement::Kind::Move:
                subpath_start = {e.points[0], e.points[1]};
                [[fallthrough]];
            case PathElement::Kind::Line:
                take(e.points[0], e.points[1]);
                cursor = {e.points[0], e.points[1]};
                break;
            case PathElement::Kind::Curve:
                take(e.points[4], e.points[5]);
                cubic_extremes(cursor[0], e.points[0], e.points[2], e.points[4], r[0], r[2]);
                cubic_extremes(cursor[1], e.points[1], e.points[3], e.points[5], r[1], r[3]);
                cursor = {e.points[4], e.points[5]};
                break;
            case PathElement::Kind::Close:
                cursor = subpath_start;
                break;
        }
    }
    if (!any) return std::nullopt;
    return r;
}

tl::expected<void, EditError> track_graphics_op(GraphicsTracker& t, const content::Operation& op) {
    const std::string_view name = op.operator_name;
    if (one_of(name, kPathOperators)) {
        for (const cos::Object& operand : op.operands) {
            if (auto v = operand.as_number(); v && (!std::isfinite(*v) || std::fabs(*v) > 1e12))
                return tl::unexpected(
                    EditError::message("the image path contains invalid coordinates"));
        }
    }
    if (t.current_path.size() > kMaxPathElements || t.saved.size() > kMaxSavedStates ||
        t.clip_paths.size() > kMaxClipPaths)
        return tl::unexpected(
            EditError::message("the image clip or graphics state exceeds its complexity budget"));

    if (name == "q") {
        t.saved.push_back({t.ctm, t.clip_rect, t.clip_paths});
    } else if (name == "Q") {
        if (!t.saved.empty()) {
            t.ctm = t.saved.back().ctm;
            t.clip_rect = t.saved.back().clip_rect;
            t.clip_paths = std::move(t.saved.back().clip_paths);
            t.saved.pop_back();
        }
    } else if (name == "cm") {
        if (auto m = content::operands_to_matrix(op.operands)) t.ctm = multiply(*m, t.ctm);
    } else if (name == "W") {
        t.pending_clip = PendingClip::NonZero;
    } else if (name == "W*") {
        t.pending_clip = PendingClip::EvenOdd;
    } else if (one_of(name, kPaintOperators)) {
        if (t.pending_clip != PendingClip::None) {
            const auto bounds = path_bounds(t.current_path);
            std::optional<RectValues> cut;
            if (bounds) cut = intersect_rect(t.clip_rect, *bounds);
            t.clip_rect = cut ? *cut : RectValues{0, 0, 0, 0};
            t.clip_paths.push_back({std::make_shared<const Path>(t.current_path),
                                    t.pending_clip == PendingClip::EvenOdd});
        }
        t.pending_clip = PendingClip::None;
        t.current_path.clear();
    } else if (name == "m" || name == "l" || name == "c" || name == "v" || name == "y" ||
               name == "re" || name == "h") {
        extend_path(t, name, numbers(op.operands));
    }
    return {};
}

}  // namespace kv::edit
