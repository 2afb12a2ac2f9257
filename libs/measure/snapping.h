#pragma once
// The drawn geometry of a page (straight segments, their end points and midpoints) and
// snapping measurement points to it.

#include <cstddef>
#include <cstdint>
#include <tl/expected.hpp>
#include <vector>

#include "cos/document.h"
#include "measure/measure_error.h"
#include "measure/scale.h"

namespace kv::measure {

struct GeometrySegment {
    Point start;
    Point end;
};

struct PageGeometry {
    std::vector<GeometrySegment> segments;
    std::vector<Point> endpoints;
    std::vector<Point> midpoints;
    std::uint64_t undecodable_streams = 0;
    bool truncated = false;
};

// Limits of one extraction.
inline constexpr std::size_t kMaxGeometrySegments = 20'000;
inline constexpr std::size_t kMaxGeometryPoints = 40'000;
inline constexpr std::size_t kMaxSavedStates = 256;
inline constexpr int kMaxFormDepth = 31;
inline constexpr std::uint64_t kMaxContentStreams = 4096;
inline constexpr std::uint64_t kMaxContentBytes = 16u << 20;
inline constexpr double kFlatness = 0.2;
inline constexpr int kMaxCurveHalvings = 12;
// Intersections are looked for among at most this many segments near the point.
inline constexpr std::size_t kMaxNearSegments = 256;
inline constexpr double kMaxSnapTolerance = 10'000;

struct SnapOptions {
    bool endpoints = true;
    bool midpoints = true;
    bool intersections = true;
    bool paths = true;
};

enum class SnapKind : std::uint8_t { Endpoint, Midpoint, Intersection, Path, None };

struct SnapResult {
    Point point;
    double distance = 0;
    SnapKind kind = SnapKind::None;
};

tl::expected<PageGeometry, MeasureError> extract_page_geometry(const cos::Document& document,
                                                               std::size_t page_index);

tl::expected<SnapResult, MeasureError> snap_to_geometry(const PageGeometry& geometry, Point point,
                                                        double tolerance,
                                                        const SnapOptions& options);

// True when more than kMaxNearSegments segments lie within the tolerance of the point.
bool segments_near_point_limit(const PageGeometry& geometry, Point point, double tolerance);

Point constrain_to_45_degrees(Point anchor, Point point);

}  // namespace kv::measure
