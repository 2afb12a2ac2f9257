#include "annot/appearance/paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv::annot {
namespace {

TEST(LineEndingPath, DrawsEveryStyleAtTheEndPoint) {
    const std::pair<const char*, const char*> cases[] = {
        {"Square", "-4.5 -4.5 9 9 re h B\n"},
        {"Butt", "0 -4.5 m 0 4.5 l S\n"},
        {"OpenArrow", "7.794 4.5 m 0 0 l 7.794 -4.5 l S\n"},
        {"ClosedArrow", "7.794 4.5 m 0 0 l 7.794 -4.5 l h B\n"},
        {"ROpenArrow", "-7.794 -4.5 m 0 0 l -7.794 4.5 l S\n"},
        {"RClosedArrow", "-7.794 -4.5 m 0 0 l -7.794 4.5 l h B\n"},
        {"Diamond", "4.5 0 m 0 4.5 l -4.5 0 l 0 -4.5 l h B\n"},
        {"Slash", "3.182 -3.182 m -3.182 3.182 l S\n"},
        {"None", ""},
    };
    for (const auto& [style, expected] : cases) {
        std::string out;
        EXPECT_TRUE(line_ending_path(out, style, {0, 0}, {10, 0}, 1)) << style;
        EXPECT_EQ(out, expected) << style;
    }
    std::string circle;
    ASSERT_TRUE(line_ending_path(circle, "Circle", {0, 0}, {10, 0}, 1));
    EXPECT_EQ(circle, ellipse_path(-4.5, -4.5, 4.5, 4.5) + "B\n");
}

TEST(LineEndingPath, RefusesUnknownStylesAndUnusableGeometry) {
    const double inf = std::numeric_limits<double>::infinity();
    std::string out;
    EXPECT_FALSE(line_ending_path(out, "none", {0, 0}, {10, 0}, 1));
    EXPECT_FALSE(line_ending_path(out, "Arrow", {0, 0}, {10, 0}, 1));
    EXPECT_FALSE(line_ending_path(out, "Square", {0, 0}, {inf, 0}, 1));
    EXPECT_FALSE(line_ending_path(out, "Square", {0, 0}, {10, 0}, inf));
    EXPECT_FALSE(line_ending_path(out, "Square", {0, 0}, {std::nan(""), 0}, 1));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(line_ending_path(out, "Square", {3, 3}, {3, 3}, 1));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(line_ending_path(out, "Square", {0, 0}, {10, 0}, -5));
    EXPECT_EQ(out, "-3 -3 6 6 re h B\n");
}

TEST(EllipsePath, RunsCounterClockwiseFromTheRight) {
    EXPECT_EQ(ellipse_path(0, 0, 20, 10),
              "20 5 m\n20 7.761 15.523 10 10 10 c\n4.477 10 0 7.761 0 5 c\n"
              "0 2.239 4.477 0 10 0 c\n15.523 0 20 2.239 20 5 c\nh\n");
}

TEST(CloudPath, BulgesOutwardsWhicheverWayThePolygonRuns) {
    EXPECT_EQ(cloud_path({}, 2.5), "h\n");
    EXPECT_EQ(cloud_path({{1, 2}}, 2.5), "1 2 m\nh\n");
    EXPECT_EQ(cloud_path({{1, 2}, {1, 2}}, 2.5), "1 2 m\nh\n");

    const std::string ccw = cloud_path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 2.5);
    EXPECT_EQ(ccw.substr(0, ccw.find('\n', ccw.find('\n') + 1) + 1),
              "0 0 m\n0 -3.333 5 -3.333 5 0 c\n");
    std::size_t curves = 0;
    for (std::size_t at = ccw.find(" c\n"); at != std::string::npos; at = ccw.find(" c\n", at + 1))
        ++curves;
    EXPECT_EQ(curves, 8u);
    EXPECT_TRUE(ccw.ends_with("h\n"));

    const std::string cw = cloud_path({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, 2.5);
    // The first edge runs up the left side; its arcs lie left of it, outside the square.
    EXPECT_EQ(cw.substr(0, cw.find('\n', cw.find('\n') + 1) + 1),
              "0 0 m\n-3.333 0 -3.333 5 0 5 c\n");
}

TEST(CloudPath, CutsLongEdgesIntoAtMostTenThousandArcs) {
    const std::string path = cloud_path({{0, 0}, {1e9, 0}}, 1);
    std::size_t curves = 0;
    for (std::size_t at = path.find(" c\n"); at != std::string::npos;
         at = path.find(" c\n", at + 1))
        ++curves;
    EXPECT_EQ(curves, 2 * kMaxArcsPerEdge);
}

TEST(SmoothPath, PassesThroughEveryPoint) {
    EXPECT_EQ(smooth_path_text({{0, 0}, {10, 0}, {20, 0}}),
              "1.667 0 6.667 0 10 0 c\n13.333 0 18.333 0 20 0 c\n");
    const auto two = smooth_segments({{0, 0}, {6, 6}});
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0], (CurveSegment{{1, 1}, {5, 5}, {6, 6}}));
    EXPECT_TRUE(smooth_segments({{1, 1}}).empty());
    EXPECT_EQ(smooth_path_text({}), "");
}

}  // namespace
}  // namespace kv::annot
