#pragma once

// Path geometry of generated appearances, as content-stream text: ellipses, line
// endings, cloudy borders and smoothed strokes. None of these sets a colour or a width.

#include <string>
#include <string_view>
#include <vector>

#include "annot/dict_readers.h"

namespace kv::annot {

// Closed path of the ellipse inscribed in the box, counter-clockwise from its right-most
// point, without a painting operator.
std::string ellipse_path(double x1, double y1, double x2, double y2);

// Appends the ending `style` (a PDF name) drawn at p, the line running towards q, for the
// line width w, with its painting operator. False, with nothing appended, for a name that
// is not a line ending or unusable geometry; "None" and p == q are handled and draw nothing.
bool line_ending_path(std::string& content, std::string_view style, Point p, Point q, double w);

// The polygon's outline as rows of half-circle arcs bulging outwards, closed with "h".
std::string cloud_path(const std::vector<Point>& vertices, double arc_size);

// Longest run of arcs along one cloudy edge, and of waves along one squiggly line.
inline constexpr std::uint64_t kMaxArcsPerEdge = 10000;

// One cubic Bezier curve of a smoothed stroke; its start is the previous segment's end.
struct CurveSegment {
    Point c1;
    Point c2;
    Point end;
    friend bool operator==(const CurveSegment&, const CurveSegment&) = default;
};

// Uniform Catmull-Rom curves through the points: n - 1 segments, none below two points.
std::vector<CurveSegment> smooth_segments(const std::vector<Point>& points);
// The segments as "c" operators; no "m", nothing for fewer than two points.
std::string smooth_path_text(const std::vector<Point>& points);

}  // namespace kv::annot
