// The checks of a new-comment request, in their fixed order, and its rectangle.

#include <algorithm>
#include <cmath>

#include "annot/appearance/paths.h"
#include "annot/geometry.h"
#include "annot/new_comment.h"

namespace kv::annot {

namespace {

bool in_range(double v) {
    return std::isfinite(v) && std::fabs(v) < kMaxCoordinate;
}

bool in_range(Point p) {
    return in_range(p.x) && in_range(p.y);
}

bool all_in_range(const std::vector<Point>& points) {
    return std::all_of(points.begin(), points.end(), [](Point p) { return in_range(p); });
}

Box normalised(const Corners& c) {
    return {std::min(c.a.x, c.b.x), std::min(c.a.y, c.b.y), std::max(c.a.x, c.b.x),
            std::max(c.a.y, c.b.y)};
}

Box grown(const Box& b, double by) {
    return {b.x1 - by, b.y1 - by, b.x2 + by, b.y2 + by};
}

tl::expected<Box, AnnotError> refuse(std::string_view what) {
    return tl::unexpected(AnnotError::invalid("invalid " + std::string(what)));
}

// A rectangle whose corners are in range and which is at least one point in each direction.
tl::expected<Box, AnnotError> sized_rect(const Corners& c, std::string_view what) {
    if (!in_range(c.a) || !in_range(c.b)) return refuse(what);
    const Box box = normalised(c);
    if (!(box.x2 - box.x1 >= 1) || !(box.y2 - box.y1 >= 1)) return refuse(what);
    return box;
}

tl::expected<Box, AnnotError> quads_rect(const std::vector<Quad>& quads) {
    if (quads.empty()) return refuse("text area (no quadrilaterals)");
    PointBounds bounds;
    for (const Quad& q : quads) {
        for (std::size_t i = 0; i < 8; i += 2) {
            if (!in_range(q[i]) || !in_range(q[i + 1]))
                return refuse("text area (no quadrilaterals)");
            bounds = extend_bounds(bounds, {{q[i], q[i + 1]}});
        }
    }
    return *bounds.box;
}

tl::expected<Box, AnnotError> icon_rect(Point at) {
    if (!in_range(at)) return refuse("position");
    return Box{at.x, at.y - kIconSide, at.x + kIconSide, at.y};
}

tl::expected<Box, AnnotError> drawing_rect(const std::vector<Stroke>& strokes, double h) {
    PointBounds bounds;
    for (const Stroke& stroke : strokes) {
        if (!all_in_range(stroke)) return refuse("drawing (no points)");
        bounds = extend_bounds(bounds, stroke);
        if (stroke.size() >= 3) bounds = segments_bounds(bounds, smooth_segments(stroke));
    }
    if (!bounds.box) return refuse("drawing (no points)");
    return grown(*bounds.box, h + 1);
}

double ending_room(LineEnding start, LineEnding end, double w) {
    return (start != LineEnding::None || end != LineEnding::None) ? 3 * w + 6 : 0.0;
}

}  // namespace

tl::expected<Box, AnnotError> validate_new_annotation(const NewAnnotation& request) {
    const AnnotStyle& style = request.style;
    const auto colour_ok = [](double c) {
        return std::isfinite(c) && std::fabs(c) < kMaxCoordinate;
    };
    if (!colour_ok(style.colour.r) || !colour_ok(style.colour.g) || !colour_ok(style.colour.b) ||
        !std::isfinite(style.opacity) || !std::isfinite(style.width)) {
        return tl::unexpected(AnnotError::invalid("invalid style"));
    }
    const double w = std::max(style.width, 0.0);
    const double h = w / 2;

    return std::visit(
        [&](const auto& kind) -> tl::expected<Box, AnnotError> {
            using K = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<K, kinds::StickyNote> ||
                          std::is_same_v<K, kinds::FileAttachment>) {
                return icon_rect(kind.at);
            } else if constexpr (std::is_same_v<K, kinds::TextMarkup> ||
                                 std::is_same_v<K, kinds::Redaction>) {
                return quads_rect(kind.quads);
            } else if constexpr (std::is_same_v<K, kinds::Rectangle> ||
                                 std::is_same_v<K, kinds::Oval> ||
                                 std::is_same_v<K, kinds::TextBox> ||
                                 std::is_same_v<K, kinds::Typewriter> ||
                                 std::is_same_v<K, kinds::FillSignMark> ||
                                 std::is_same_v<K, kinds::Stamp> ||
                                 std::is_same_v<K, kinds::TypedSignature>) {
                return sized_rect(kind.rect, "rectangle (too small)");
            } else if constexpr (std::is_same_v<K, kinds::PictureStamp>) {
                if (!in_range(kind.rect.a) || !in_range(kind.rect.b))
                    return refuse("rectangle (empty)");
                // The picture's own size is written into the file: it must be a number.
                if (!std::isfinite(kind.picture_width) || !std::isfinite(kind.picture_height)) {
                    return refuse("rectangle (empty)");
                }
                const Box box = normalised(kind.rect);
                if (!(box.x2 - box.x1 > 0) || !(box.y2 - box.y1 > 0))
                    return refuse("rectangle (empty)");
                return box;
            } else if constexpr (std::is_same_v<K, kinds::Line>) {
                if (!in_range(kind.from) || !in_range(kind.to) ||
                    !(std::hypot(kind.to.x - kind.from.x, kind.to.y - kind.from.y) >= 1)) {
                    return refuse("line (too short)");
                }
                const Box box = *extend_bounds({}, {kind.from, kind.to}).box;
                return grown(box, h + 1 + ending_room(kind.start, kind.end, w));
            } else if constexpr (std::is_same_v<K, kinds::Pencil> ||
                                 std::is_same_v<K, kinds::DrawnSignature>) {
                return drawing_rect(kind.strokes, h);
            } else if constexpr (std::is_same_v<K, kinds::Polygon>) {
                if (kind.points.size() < 3 || !all_in_range(kind.points)) {
                    return refuse("polygon (it needs three points)");
                }
                const Box box = *extend_bounds({}, kind.points).box;
                if (!(box.x2 - box.x1 >= 1) || !(box.y2 - box.y1 >= 1)) {
                    return refuse("polygon (it needs three points)");
                }
                return grown(box, h + 1 + (kind.cloud ? 1.5 * (1.5 * w + 6) : 0.0));
            } else if constexpr (std::is_same_v<K, kinds::PolyLine>) {
                if (kind.points.size() < 2 || !all_in_range(kind.points)) {
                    return refuse("connected lines (they need two points)");
                }
                const Box box = *extend_bounds({}, kind.points).box;
                if (!(std::max(box.x2 - box.x1, box.y2 - box.y1) >= 1)) {
                    return refuse("connected lines (they need two points)");
                }
                return grown(box, h + 1 + ending_room(kind.start, kind.end, w));
            } else if constexpr (std::is_same_v<K, kinds::Callout>) {
                if (!in_range(kind.box_corner) || !in_range(kind.opposite_corner) ||
                    !in_range(kind.knee) || !in_range(kind.tip)) {
                    return refuse("callout");
                }
                const Box box = normalised({kind.box_corner, kind.opposite_corner});
                if (!(box.x2 - box.x1 >= 1) || !(box.y2 - box.y1 >= 1)) return refuse("callout");
                const Box line =
                    grown(*extend_bounds({}, {kind.knee, kind.tip}).box, h + 3 * w + 7);
                return Box{std::min(box.x1, line.x1), std::min(box.y1, line.y1),
                           std::max(box.x2, line.x2), std::max(box.y2, line.y2)};
            } else {
                static_assert(std::is_same_v<K, kinds::Caret>);
                return sized_rect(kind.rect, "caret");
            }
        },
        request.kind);
}

}  // namespace kv::annot
