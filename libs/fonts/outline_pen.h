#pragma once
// Turns a glyph's drawing commands (font units) into closed polygons in the caller's
// units: points are scaled, sheared and shifted, curves become eight straight segments,
// and the pen stops accepting points at its limit so no outline can grow memory unbounded.

#include <cstddef>
#include <utility>
#include <vector>

namespace fonts {

using Point = std::pair<double, double>;
using Polygon = std::vector<Point>;

// Segments per flattened curve.
inline constexpr int kCurveSegments = 8;

class OutlinePen {
  public:
    OutlinePen(double scale, double skew, double x_offset, std::size_t point_limit)
        : scale(scale), skew(skew), x_offset(x_offset), point_limit(point_limit) {}

    void move_to(float x, float y);
    void line_to(float x, float y);
    void quad_to(float cx, float cy, float x, float y);
    void curve_to(float c1x, float c1y, float c2x, float c2y, float x, float y);
    // Finishes the current polygon: kept with three points or more, dropped otherwise.
    void close();

    std::vector<Polygon> contours;
    Polygon current;
    double scale;
    double skew;
    double x_offset;
    std::size_t points = 0;
    std::size_t point_limit;
    bool overflow = false;

  private:
    Point transform(float x, float y) const;
    void add(Point p);
    Point start() const;
};

}  // namespace fonts
