#pragma once

// Exact rules shared by the operations on comment coordinates: bounding boxes over
// points, shifting coordinate arrays, and the checks that make a coordinate entry usable.

#include <optional>
#include <string>
#include <vector>

#include "annot/appearance/paths.h"
#include "annot/dict_readers.h"
#include "cos/object.h"

namespace kv::annot {

// An empty box or a minimum and maximum point. Extending takes per-axis minimum and
// maximum where a not-a-number operand loses to a number.
struct PointBounds {
    std::optional<Box> box;
    friend bool operator==(const PointBounds&, const PointBounds&) = default;
};

PointBounds extend_bounds(PointBounds bounds, const std::vector<Point>& points);
// The two control points of every segment (the end points are points of the stroke).
PointBounds segments_bounds(PointBounds bounds, const std::vector<CurveSegment>& segments);
// Every point of every stroke, from empty.
PointBounds stroke_bounds(const std::vector<Stroke>& strokes);

// The array shifted by (dx, dy): numbers among the first four items always, later ones
// only with `all_pairs`; even positions get dx, odd dy; numbers become Reals, other items
// are copied. None for anything but an Array.
std::optional<cos::Object> offset_coordinates(const cos::Object& object, double dx, double dy,
                                              bool all_pairs);

using NumberList = std::optional<std::vector<double>>;
// Entry checks; each gives the list back when it passes.
NumberList valid_quad_points(NumberList numbers);       // >= 1 number, multiple of 8
NumberList valid_line(NumberList numbers);              // exactly 4, all finite
NumberList valid_vertices(NumberList numbers);          // >= 4, even, all finite
NumberList valid_picture_size(NumberList numbers);      // exactly 2, both > 0
NumberList valid_callout_line(NumberList numbers);      // exactly 4 or 6
NumberList valid_rect_differences(NumberList numbers);  // exactly 4, all >= 0

// True at the first name that is not valid UTF-8 or not a line-ending name.
bool has_unknown_line_ending(const std::vector<std::string>& names);

}  // namespace kv::annot
