#pragma once

// Conversions between the point lists the comment code works with and the number arrays
// PDF keeps them in (/InkList, /Vertices, /QuadPoints, OVOutline). Numbers written into
// arrays are always Reals.

#include <array>
#include <vector>

#include "annot/dict_readers.h"
#include "cos/document.h"
#include "cos/object.h"

namespace kv::annot {

using Quad = std::array<double, 8>;

std::vector<double> points_to_numbers(const std::vector<Point>& points);
std::vector<double> quads_to_numbers(const std::vector<Quad>& quads);
cos::Array numbers_to_reals(const std::vector<double>& numbers);
// Pairs of numbers as points; callers drop an odd trailing number first.
std::vector<Point> pairs_to_points(const std::vector<double>& numbers);
// One Array of Reals per stroke with at least one point.
cos::Array ink_list_arrays(const std::vector<Stroke>& strokes);
// One Array of Reals per contour with at least three points.
cos::Array outline_arrays(const std::vector<Stroke>& contours);
// One stroke per /InkList element, in order (elements and numbers followed through
// References); an element that is not an Array gives an empty stroke, non-numbers are
// skipped and an odd last number is dropped.
std::vector<Stroke> read_ink_strokes(const cos::Array& ink_list, const cos::Document& document);

}  // namespace kv::annot
