#include "measure/snapping.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <span>
#include <utility>

#include "content/content.h"
#include "measure/viewports.h"

namespace kv::measure {

namespace {

// Segments this short are points and are left out.
constexpr double kMinSegmentLength = 1e-9;
constexpr double kQuarterPi = 0.7853981633974483;

Point minus(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
double dot(Point a, Point b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Point a, Point b) {
    return a.x * b.y - a.y * b.x;
}
Point midpoint(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

bool in_range(Point p) {
    return coordinate_in_range(p.x) && coordinate_in_range(p.y);
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > std::numeric_limits<std::uint64_t>::max() - b
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

Point nearest_on_segment(const GeometrySegment& s, Point q) {
    const Point d = minus(s.end, s.start);
    const double length2 = dot(d, d);
    if (length2 < 1e-18) return s.start;
    double t = dot(minus(q, s.start), d) / length2;
    t = std::max(t, 0.0);
    t = std::min(t, 1.0);
    return {s.start.x + t * d.x, s.start.y + t * d.y};
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

struct Path {
    std::vector<GeometrySegment> segments;
    std::vector<Point> endpoints;
    std::vector<Point> midpoints;
    bool truncated = false;
    std::size_t points() const { return endpoints.size() + midpoints.size(); }
};

bool push_segment(Path& path, Point a, Point b) {
    if (path.segments.size() >= kMaxGeometrySegments) {
        path.truncated = true;
        return false;
    }
    if (!in_range(a) || !in_range(b) || !(distance(a, b) > kMinSegmentLength)) return false;
    path.segments.push_back({a, b});
    return true;
}

void add_geometry_segment(Path& path, Point a, Point b) {
    if (!push_segment(path, a, b)) return;
    if (path.points() >= kMaxGeometryPoints) {
        path.truncated = true;
        return;
    }
    path.endpoints.push_back(a);
    path.endpoints.push_back(b);
    path.midpoints.push_back(midpoint(a, b));
}

double deviation(Point p, Point p0, Point d, double length2) {
    if (length2 < 1e-18) return distance(p, p0);
    double t = dot(minus(p, p0), d) / length2;
    t = std::min(std::max(t, 0.0), 1.0);
    return distance(p, Point{p0.x + t * d.x, p0.y + t * d.y});
}

void flatten_bezier(Path& path, Point p0, Point p1, Point p2, Point p3, int depth) {
    if (path.segments.size() >= kMaxGeometrySegments) {
        path.truncated = true;
        return;
    }
    if (depth >= kMaxCurveHalvings) {
        push_segment(path, p0, p3);
        return;
    }
    const Point d = minus(p3, p0);
    const double length2 = dot(d, d);
    const double first = deviation(p1, p0, d, length2);
    const double second = deviation(p2, p0, d, length2);
    const double flatness = second > first ? second : first;
    if (flatness <= kFlatness) {
        push_segment(path, p0, p3);
        return;
    }
    const Point p01 = midpoint(p0, p1);
    const Point p12 = midpoint(p1, p2);
    const Point p23 = midpoint(p2, p3);
    const Point p012 = midpoint(p01, p12);
    const Point p123 = midpoint(p12, p23);
    const Point middle = midpoint(p012, p123);
    flatten_bezier(path, p0, p01, p012, middle, depth + 1);
    flatten_bezier(path, middle, p123, p23, p3, depth + 1);
}

void add_curve_points(Path& path, Point p0, Point p1, Point p2, Point p3) {
    if (path.points() >= kMaxGeometryPoints) {
        path.truncated = true;
        return;
    }
    path.endpoints.push_back(p0);
    path.endpoints.push_back(p3);
    path.midpoints.push_back(
        {(p0.x + 3 * p1.x + 3 * p2.x + p3.x) / 8, (p0.y + 3 * p1.y + 3 * p2.y + p3.y) / 8});
}

Point apply(const cos::Matrix& m, double x, double y) {
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// The last `N` operands as numbers, or none.
template <std::size_t N>
std::optional<std::array<double, N>> numbers(const std::vector<cos::Object>& operands) {
    if (operands.size() < N) return std::nullopt;
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto number = operands[operands.size() - N + i].as_number();
        if (!number) return std::nullopt;
        values[i] = *number;
    }
    return values;
}

struct Collector {
    const cos::Document& document;
    PageGeometry geometry;
    std::set<std::pair<std::uint32_t, std::uint16_t>> forms;
    std::uint64_t bytes_walked = 0;
    std::uint64_t streams_walked = 0;
};

void walk_geometry_object(Collector& c, const cos::Object& contents,
                          const cos::Dictionary& resources, const cos::Matrix& matrix, int depth);

class ContentWalk {
  public:
    ContentWalk(Collector& c, const cos::Dictionary& resources, const cos::Matrix& matrix,
                int depth)
        : c_(c), resources_(resources), start_matrix_(matrix), ctm_(matrix), depth_(depth) {}

    void run(const content::Content& content) {
        for (const content::Operation& op : content.operations) {
            if (path_.segments.size() + c_.geometry.segments.size() > kMaxGeometrySegments - 1 ||
                page_points() + path_.points() > kMaxGeometryPoints - 1) {
                c_.geometry.truncated = true;
                return;
            }
            if (!apply_operation(op)) {
                c_.geometry.truncated = true;
                return;
            }
        }
    }

  private:
    std::size_t page_points() const {
        return c_.geometry.endpoints.size() + c_.geometry.midpoints.size();
    }

    // Moves an open subpath's closing segment to the pending list; false at its limit.
    bool close_out() {
        if (has_current_ && has_start_ && distance(current_, start_) > kMinSegmentLength) {
            if (pending_.size() >= kMaxGeometrySegments) return false;
            pending_.push_back({current_, start_});
        }
        return true;
    }

    void join() {
        auto append = [](auto& to, auto& from) { to.insert(to.end(), from.begin(), from.end()); };
        append(c_.geometry.segments, path_.segments);
        append(c_.geometry.endpoints, path_.endpoints);
        append(c_.geometry.midpoints, path_.midpoints);
        c_.geometry.truncated = c_.geometry.truncated || path_.truncated;
        discard();
    }

    void discard() {
        c_.geometry.truncated = c_.geometry.truncated || path_.truncated;
        path_ = Path{};
        pending_.clear();
        has_current_ = false;
        has_start_ = false;
        current_ = start_;
    }

    void curve(Point p1, Point p2, Point p3) {
        const Point p0 = current_;
        if (!in_range(p0) || !in_range(p1) || !in_range(p2) || !in_range(p3)) return;
        const std::size_t before = path_.segments.size();
        flatten_bezier(path_, p0, p1, p2, p3, 0);
        if (path_.segments.size() > before) add_curve_points(path_, p0, p1, p2, p3);
        current_ = p3;
    }

    void draw_form(const std::vector<cos::Object>& operands) {
        if (operands.empty() || !operands.front().is_name()) return;
        const cos::Object* xobjects = resources_.get("XObject");
        if (xobjects == nullptr) return;
        const cos::SharedObject map_object = c_.document.resolve(*xobjects);
        const cos::Dictionary* map = map_object->dict_of();
        if (map == nullptr) return;
        const cos::Object* entry = map->get(*operands.front().as_name());
        if (entry == nullptr) return;
        const auto id = entry->as_reference();
        if (id && c_.forms.contains({id->number, id->generation})) return;
        const cos::SharedObject form_object = c_.document.resolve(*entry);
        const cos::Stream* form = form_object->as_stream();
        if (form == nullptr) return;
        const cos::Object* subtype = nullptr;
        for (const auto& [key, value] : form->dict.entries()) {
            if (key == "Subtype") {
                subtype = &value;
                break;
            }
        }
        if (subtype == nullptr || !subtype->is_name("Form")) return;
        cos::Matrix form_matrix;
        if (const cos::Object* m = form->dict.get("Matrix")) {
            const cos::SharedObject resolved = c_.document.resolve(*m);
            if (const cos::Array* array = resolved->as_array()) {
                if (auto values = content::operands_to_matrix(*array))
                    form_matrix = {(*values)[0], (*values)[1], (*values)[2],
                                   (*values)[3], (*values)[4], (*values)[5]};
            }
        }
        cos::Dictionary form_resources = resources_;
        if (const cos::Object* r = form->dict.get("Resources")) {
            if (auto dict = c_.document.resolve_dict(*r)) form_resources = std::move(*dict);
        }
        if (id) c_.forms.insert({id->number, id->generation});
        walk_geometry_object(c_, *form_object, form_resources, form_matrix.multiply(ctm_),
                             depth_ + 1);
        if (id) c_.forms.erase({id->number, id->generation});
    }

    // False when this content stream must stop.
    bool apply_operation(const content::Operation& op) {
        const std::string& name = op.operator_name;
        const auto& operands = op.operands;
        if (name == "cm") {
            if (auto m = content::operands_to_matrix(operands))
                ctm_ = cos::Matrix{(*m)[0], (*m)[1], (*m)[2], (*m)[3], (*m)[4], (*m)[5]}.multiply(
                    ctm_);
        } else if (name == "q") {
            if (saved_.size() >= kMaxSavedStates) return false;
            saved_.push_back(ctm_);
        } else if (name == "Q") {
            if (saved_.empty()) {
                ctm_ = start_matrix_;
            } else {
                ctm_ = saved_.back();
                saved_.pop_back();
            }
        } else if (name == "m") {
            const auto v = numbers<2>(operands);
            if (!v) return true;
            if (!close_out()) return false;
            start_ = current_ = apply(ctm_, (*v)[0], (*v)[1]);
            has_current_ = has_start_ = true;
        } else if (name == "l") {
            const auto v = numbers<2>(operands);
            if (!v || !has_current_) return true;
            const Point to = apply(ctm_, (*v)[0], (*v)[1]);
            add_geometry_segment(path_, current_, to);
            current_ = to;
        } else if (name == "c") {
            const auto v = numbers<6>(operands);
            if (!v || !has_current_) return true;
            curve(apply(ctm_, (*v)[0], (*v)[1]), apply(ctm_, (*v)[2], (*v)[3]),
                  apply(ctm_, (*v)[4], (*v)[5]));
        } else if (name == "v") {
            const auto v = numbers<4>(operands);
            if (!v || !has_current_) return true;
            curve(current_, apply(ctm_, (*v)[0], (*v)[1]), apply(ctm_, (*v)[2], (*v)[3]));
        } else if (name == "y") {
            const auto v = numbers<4>(operands);
            if (!v || !has_current_) return true;
            const Point end = apply(ctm_, (*v)[2], (*v)[3]);
            curve(apply(ctm_, (*v)[0], (*v)[1]), end, end);
        } else if (name == "h") {
            if (has_current_ && has_start_) {
                add_geometry_segment(path_, current_, start_);
                current_ = start_;
            }
        } else if (name == "re") {
            const auto v = numbers<4>(operands);
            if (!v) return true;
            if (!close_out()) return false;
            const auto [x, y, w, h] = *v;
            const Point corners[4] = {apply(ctm_, x, y), apply(ctm_, x + w, y),
                                      apply(ctm_, x + w, y + h), apply(ctm_, x, y + h)};
            for (int i = 0; i < 4; ++i)
                add_geometry_segment(path_, corners[i], corners[(i + 1) % 4]);
            start_ = current_ = corners[0];
            has_current_ = has_start_ = true;
        } else if (name == "S") {
            join();
        } else if (name == "s") {
            if (has_current_ && has_start_) add_geometry_segment(path_, current_, start_);
            join();
        } else if (name == "f" || name == "F" || name == "f*" || name == "B" || name == "B*" ||
                   name == "b" || name == "b*") {
            if (!close_out()) return false;
            for (const GeometrySegment& s : pending_) {
                if (path_.segments.size() + c_.geometry.segments.size() >
                        kMaxGeometrySegments - 1 ||
                    page_points() + path_.points() > kMaxGeometryPoints - 1) {
                    path_.truncated = true;
                    break;
                }
                add_geometry_segment(path_, s.start, s.end);
            }
            join();
        } else if (name == "n") {
            discard();
        } else if (name == "Do") {
            draw_form(operands);
        }
        return true;
    }

    Collector& c_;
    const cos::Dictionary& resources_;
    cos::Matrix start_matrix_;
    cos::Matrix ctm_;
    int depth_;
    std::vector<cos::Matrix> saved_;
    Path path_;
    std::vector<GeometrySegment> pending_;
    Point current_;
    Point start_;
    bool has_current_ = false;
    bool has_start_ = false;
};

void walk_geometry_content(Collector& c, const cos::Bytes& bytes, const cos::Dictionary& resources,
                           const cos::Matrix& matrix, int depth) {
    const content::Content parsed = content::parse_content(bytes);
    c.bytes_walked = saturating_add(c.bytes_walked, bytes.size());
    c.streams_walked = saturating_add(c.streams_walked, 1);
    ContentWalk(c, resources, matrix, depth).run(parsed);
}

void walk_geometry_object(Collector& c, const cos::Object& contents,
                          const cos::Dictionary& resources, const cos::Matrix& matrix, int depth) {
    if (depth > kMaxFormDepth || c.streams_walked >= kMaxContentStreams || c.geometry.truncated) {
        c.geometry.truncated = true;
        return;
    }
    const cos::SharedObject resolved = c.document.resolve(contents);
    if (const cos::Stream* stream = resolved->as_stream()) {
        if (c.bytes_walked >= kMaxContentBytes) {
            c.geometry.truncated = true;
            return;
        }
        auto decoded = stream->decoded_data(kMaxContentBytes - c.bytes_walked);
        if (!decoded) {
            c.geometry.undecodable_streams = saturating_add(c.geometry.undecodable_streams, 1);
            return;
        }
        walk_geometry_content(c, *decoded, resources, matrix, depth);
        return;
    }
    const cos::Array* array = resolved->as_array();
    if (array == nullptr) return;
    const std::uint64_t budget =
        c.bytes_walked >= kMaxContentBytes ? 0 : kMaxContentBytes - c.bytes_walked;
    cos::Bytes gathered;
    for (const cos::Object& element : *array) {
        const cos::SharedObject part = c.document.resolve(element);
        const cos::Stream* stream = part->as_stream();
        if (stream == nullptr) continue;
        if (gathered.size() >= budget) {
            c.geometry.truncated = true;
            break;
        }
        auto decoded = stream->decoded_data(budget - gathered.size());
        if (!decoded) {
            c.geometry.undecodable_streams = saturating_add(c.geometry.undecodable_streams, 1);
            continue;
        }
        gathered.insert(gathered.end(), decoded->begin(), decoded->end());
        gathered.push_back('\n');
    }
    walk_geometry_content(c, gathered, resources, matrix, depth);
}

// Candidates replace the best only when closer by more than this.
constexpr double kSnapTieMargin = 1e-9;

}  // namespace

tl::expected<PageGeometry, MeasureError> extract_page_geometry(const cos::Document& document,
                                                               std::size_t page_index) {
    auto page = measurement_page(document, page_index);
    if (!page) return tl::unexpected(page.error());
    cos::Dictionary resources;
    if (const cos::Object* r = page->dictionary.get("Resources")) {
        if (auto dict = document.resolve_dict(*r)) resources = std::move(*dict);
    }
    Collector collector{document, {}, {}, 0, 0};
    if (const cos::Object* contents = page->dictionary.get("Contents"))
        walk_geometry_object(collector, *contents, resources, cos::Matrix{}, 0);
    return std::move(collector.geometry);
}

tl::expected<SnapResult, MeasureError> snap_to_geometry(const PageGeometry& geometry, Point point,
                                                        double tolerance,
                                                        const SnapOptions& options) {
    if (!in_range(point)) return tl::unexpected(MeasureError::message(kGeometryLimitMessage));
    if (!std::isfinite(tolerance) || tolerance < 0 || tolerance > kMaxSnapTolerance)
        return tl::unexpected(
            MeasureError::message("snap tolerance must be between 0 and 10000 user units"));
    SnapResult best;
    auto offer = [&](Point target, SnapKind kind) {
        const double d = distance(target, point);
        if (!(d <= tolerance)) return;
        if (best.kind == SnapKind::None || d < best.distance - kSnapTieMargin)
            best = SnapResult{target, d, kind};
    };
    if (options.endpoints) {
        for (const Point& p : geometry.endpoints) offer(p, SnapKind::Endpoint);
    }
    if (options.midpoints) {
        for (const Point& p : geometry.midpoints) offer(p, SnapKind::Midpoint);
    }
    std::vector<const GeometrySegment*> near;
    for (const GeometrySegment& s : geometry.segments) {
        if (near.size() >= kMaxNearSegments) break;
        if (distance(nearest_on_segment(s, point), point) <= tolerance) near.push_back(&s);
    }
    if (options.intersections) {
        for (std::size_t i = 0; i < near.size(); ++i) {
            for (std::size_t j = i + 1; j < near.size(); ++j) {
                const Point a = near[i]->start;
                const Point u = minus(near[i]->end, a);
                const Point b = near[j]->start;
                const Point w = minus(near[j]->end, b);
                const double den = cross(u, w);
                if (!std::isfinite(den) || std::fabs(den) < 1e-12) continue;
                const double t = cross(minus(b, a), w) / den;
                const double s = cross(minus(b, a), u) / den;
                if (t < 0 || t > 1 || s < 0 || s > 1) continue;
                offer(Point{a.x + t * u.x, a.y + t * u.y}, SnapKind::Intersection);
            }
        }
    }
    if (options.paths && best.kind == SnapKind::None) {
        for (const GeometrySegment& s : geometry.segments)
            offer(nearest_on_segment(s, point), SnapKind::Path);
    }
    return best;
}

bool segments_near_point_limit(const PageGeometry& geometry, Point point, double tolerance) {
    std::size_t count = 0;
    for (const GeometrySegment& s : geometry.segments) {
        if (distance(nearest_on_segment(s, point), point) <= tolerance &&
            ++count > kMaxNearSegments)
            return true;
    }
    return false;
}

Point constrain_to_45_degrees(Point anchor, Point point) {
    const Point d = minus(point, anchor);
    const double length = std::hypot(d.x, d.y);
    const double angle = std::round(std::atan2(d.y, d.x) / kQuarterPi) * kQuarterPi;
    return {anchor.x + length * std::cos(angle), anchor.y + length * std::sin(angle)};
}

}  // namespace kv::measure
