#pragma once
// Small geometry helpers over content-stream matrices.

#include <array>

namespace kv::content {

// a b c d e f of a PDF transformation matrix.
using MatrixValues = std::array<double, 6>;
// x0 y0 x1 y1; results are min x, min y, max x, max y.
using RectValues = std::array<double, 4>;

// Bounding box of the rectangle's four corners mapped through the matrix.
// NaN coordinates are skipped, so an all-NaN input gives the inverted box
// (largest, largest, -largest, -largest).
RectValues transform_rect_bounds(const MatrixValues& m, const RectValues& rect);

}  // namespace kv::content
