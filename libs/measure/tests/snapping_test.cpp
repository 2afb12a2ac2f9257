#include "measure/snapping.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure/tests/fixtures.h"

namespace kv::measure {
namespace {

// The geometry of a page drawn by `content`, with further objects from 5 on.
PageGeometry geometry_of(const std::string& content, const std::string& resources = "",
                         const std::string& objects = "") {
    const cos::Document doc = testing::one_page(
        "/Contents 4 0 R " + resources,
        "4 0 obj << /Length {{length}} >> stream\n" + content + "\nendstream endobj\n" + objects);
    auto geometry = extract_page_geometry(doc, 0);
    EXPECT_TRUE(geometry.has_value());
    return geometry ? std::move(*geometry) : PageGeometry{};
}

TEST(MeasureSnapping, PathsBecomeSegmentsWithTheirPoints) {
    struct Case {
        const char* content;
        std::size_t segments;
        std::size_t endpoints;
        std::size_t midpoints;
    };
    for (const Case& c : {
             Case{"0 0 m 100 0 l S", 1, 2, 1},
             Case{"0 0 m 100 0 l 100 100 l f", 3, 6, 3},
             Case{"0 0 m 100 0 l 100 100 l S", 2, 4, 2},
             Case{"0 0 m 100 0 l n", 0, 0, 0},
             Case{"0 0 m 100 0 l", 0, 0, 0},
             Case{"0 0 m 10 0 l 10 10 l 50 0 m 60 0 l 60 10 l f", 6, 12, 6},
             Case{"0 0 m 10 0 l 10 10 l 50 0 m 60 0 l 60 10 l s", 5, 10, 5},
             Case{"10 20 30 40 re f", 4, 8, 4},
             Case{"0 0 m 1e-10 0 l S", 0, 0, 0},
             Case{"0 0 m 2e9 0 l 5 5 l S", 0, 0, 0},
             // A curve from a point out of range is left out; the pen stays there.
             Case{"2e9 0 m 0 0 1 1 2 2 c 3 3 l S", 0, 0, 0},
             Case{"0 0 m 10 0.1 20 -0.1 30 0 c S", 1, 2, 1},
             Case{"q 0 0 m 10 0 l S Q BT /F1 12 Tf ET 0 0 m 5 5 l S", 2, 4, 2},
         }) {
        SCOPED_TRACE(c.content);
        const PageGeometry g = geometry_of(c.content);
        EXPECT_EQ(g.segments.size(), c.segments);
        EXPECT_EQ(g.endpoints.size(), c.endpoints);
        EXPECT_EQ(g.midpoints.size(), c.midpoints);
        EXPECT_FALSE(g.truncated);
    }
    const PageGeometry rect = geometry_of("10 20 30 40 re f");
    EXPECT_EQ(rect.segments[1].start, (Point{40, 20}));
    EXPECT_EQ(rect.segments[2].end, (Point{10, 60}));
    const PageGeometry line = geometry_of("0 0 m 100 0 l S");
    EXPECT_EQ(line.midpoints[0], (Point{50, 0}));
    // A curve gives its flattening chords, its two ends and its parametric midpoint.
    const PageGeometry arch = geometry_of("0 0 m 0 100 100 100 100 0 c S");
    EXPECT_GT(arch.segments.size(), 4u);
    EXPECT_EQ(arch.segments.front().start, (Point{0, 0}));
    EXPECT_EQ(arch.segments.back().end, (Point{100, 0}));
    EXPECT_EQ(arch.endpoints, (std::vector<Point>{{0, 0}, {100, 0}}));
    EXPECT_EQ(arch.midpoints, (std::vector<Point>{{50, 75}}));
    // The 2e9 point is out of range, but the pen still moves there.
    EXPECT_EQ(geometry_of("0 0 m 2e9 0 l 5 5 l S").segments.size(), 0u);
}

TEST(MeasureSnapping, MatricesAndForms) {
    EXPECT_EQ(geometry_of("2 0 0 2 0 0 cm 0 0 m 10 0 l S").segments[0].end, (Point{20, 0}));
    EXPECT_EQ(geometry_of("q 2 0 0 2 0 0 cm Q 0 0 m 10 0 l S").segments[0].end, (Point{10, 0}));
    EXPECT_EQ(geometry_of("Q 2 0 0 2 0 0 cm Q 0 0 m 10 0 l S").segments[0].end, (Point{10, 0}));

    // A form that draws itself is walked once along the chain.
    const PageGeometry self = geometry_of(
        "/Fm0 Do", "/Resources << /XObject << /Fm0 5 0 R >> >>",
        "5 0 obj << /Type /XObject /Subtype /Form /Matrix [1 0 0 1 100 0] /BBox [0 0 1 1] "
        "/Resources << /XObject << /Fm0 5 0 R >> >> /Length {{length}} >> stream\n"
        "0 0 m 10 0 l S /Fm0 Do\nendstream endobj\n");
    ASSERT_EQ(self.segments.size(), 1u);
    EXPECT_EQ(self.segments[0].start, (Point{100, 0}));
    EXPECT_FALSE(self.truncated);

    // Forms 5 to 5 + n - 1, each drawing a line and the next.
    auto chain = [](int n) {
        std::string objects;
        for (int i = 0; i < n; ++i) {
            const std::string next =
                i + 1 < n ? "/Resources << /XObject << /F 0 0 R >> >> " : std::string();
            std::string body = i + 1 < n ? "0 0 m 1 0 l S /F Do" : "0 0 m 1 0 l S";
            std::string dict = "<< /Subtype /Form /BBox [0 0 1 1] " + next;
            if (i + 1 < n) dict.replace(dict.find("0 0 R"), 5, std::to_string(6 + i) + " 0 R");
            objects += std::to_string(5 + i) + " 0 obj " + dict + "/Length {{length}} >> stream\n" +
                       body + "\nendstream endobj\n";
        }
        return geometry_of("/F Do", "/Resources << /XObject << /F 5 0 R >> >>", objects);
    };
    const PageGeometry deepest = chain(31);
    EXPECT_EQ(deepest.segments.size(), 31u);
    EXPECT_FALSE(deepest.truncated);
    const PageGeometry too_deep = chain(32);
    EXPECT_EQ(too_deep.segments.size(), 31u);
    EXPECT_TRUE(too_deep.truncated);
}

TEST(MeasureSnapping, LimitsCutTheGeometry) {
    // Each line brings three points: the point limit stops separate lines first.
    std::string separate;
    for (int i = 0; i < 20001; ++i) separate += "0 " + std::to_string(i) + " m 5 0 l S\n";
    const PageGeometry lines = geometry_of(separate);
    EXPECT_EQ(lines.segments.size(), 13333u);
    EXPECT_EQ(lines.endpoints.size() + lines.midpoints.size(), 39999u);
    EXPECT_TRUE(lines.truncated);
    // Curves bring many chords and few points: the segment limit stops them.
    std::string curves;
    for (int i = 0; i < 1000; ++i)
        curves += "0 " + std::to_string(i) + " m 0 100 100 100 100 0 c S\n";
    const PageGeometry arches = geometry_of(curves);
    EXPECT_LE(arches.segments.size(), 19999u);
    EXPECT_GT(arches.segments.size(), 19000u);
    EXPECT_TRUE(arches.truncated);

    std::string one_path = "0 0 m";
    for (int i = 1; i <= 20000; ++i) one_path += " " + std::to_string(i) + " 0 l";
    const PageGeometry whole = geometry_of(one_path + " S");
    EXPECT_TRUE(whole.segments.empty());
    EXPECT_TRUE(whole.truncated);
    EXPECT_EQ(extract_page_geometry(testing::one_page(), 2).error().message(),
              "measurement page does not exist");
}

TEST(MeasureSnapping, TargetsInOrderAndTies) {
    PageGeometry g;
    // An endpoint that is also another segment's midpoint wins as the earlier target.
    g.segments = {{{0, 0}, {10, 0}}, {{-10, 0}, {0, 0}}};
    g.endpoints = {{0, 0}, {10, 0}};
    g.midpoints = {{0, 0}};
    EXPECT_EQ(snap_to_geometry(g, {0, 0}, 1, {})->kind, SnapKind::Endpoint);

    PageGeometry ties;
    ties.endpoints = {{1, 0}, {1 - 1e-12, 0}};
    EXPECT_EQ(snap_to_geometry(ties, {0, 0}, 2, {})->point, (Point{1, 0}));

    PageGeometry cross;
    cross.segments = {{{-10, 0}, {10, 0}}, {{0, -10}, {0, 10}}, {{-10, 1}, {10, 1}}};
    cross.endpoints = {{0, 3}};
    auto at = snap_to_geometry(cross, {0.2, 0.2}, 5, {});
    EXPECT_EQ(at->kind, SnapKind::Intersection);
    EXPECT_EQ(at->point, (Point{0, 0}));
    auto path = snap_to_geometry(cross, {5, 0.3}, 0.5, {});
    EXPECT_EQ(path->kind, SnapKind::Path);
    EXPECT_EQ(path->point, (Point{5, 0}));
    EXPECT_EQ(snap_to_geometry(cross, {5, 0.3}, 0.5, {true, true, true, false})->kind,
              SnapKind::None);
    PageGeometry parallel;
    parallel.segments = {{{0, 0}, {10, 0}}, {{5, 0}, {15, 0}}};
    EXPECT_EQ(snap_to_geometry(parallel, {5, 0}, 1, {false, false, true, false})->kind,
              SnapKind::None);

    EXPECT_EQ(snap_to_geometry(g, {0, 0}, 0, {})->kind, SnapKind::Endpoint);
    EXPECT_TRUE(snap_to_geometry(g, {0, 0}, 10000, {}));
    for (double bad : {10000.5, -1.0, std::nan("")}) {
        EXPECT_EQ(snap_to_geometry(g, {0, 0}, bad, {}).error().message(),
                  "snap tolerance must be between 0 and 10000 user units");
    }
    EXPECT_EQ(snap_to_geometry(g, {2e9, 0}, 1, {}).error().message(), kGeometryLimitMessage);

    PageGeometry fan;
    for (int i = 0; i < 300; ++i) {
        const double a = i * 0.01;
        fan.segments.push_back({{-std::cos(a), -std::sin(a)}, {std::cos(a), std::sin(a)}});
    }
    EXPECT_TRUE(segments_near_point_limit(fan, {0, 0}, 0.1));
    fan.segments.resize(256);
    EXPECT_FALSE(segments_near_point_limit(fan, {0, 0}, 0.1));
}

TEST(MeasureSnapping, FortyFiveDegrees) {
    const Point flat = constrain_to_45_degrees({0, 0}, {10, 4});
    EXPECT_NEAR(flat.x, std::hypot(10, 4), 1e-9);
    EXPECT_NEAR(flat.y, 0, 1e-9);
    const Point diagonal = constrain_to_45_degrees({0, 0}, {10, 5});
    EXPECT_NEAR(diagonal.x, 7.906, 1e-3);
    EXPECT_NEAR(diagonal.y, 7.906, 1e-3);
}

}  // namespace
}  // namespace kv::measure
