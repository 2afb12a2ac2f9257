#pragma once
// The one geometry between PDF pages and the screen: page rectangles to
// screen rectangles, screen points back to page positions, and the corners
// of a texture painted onto a page. Quarter turns only, no trigonometry.

#include <array>
#include <cstdint>
#include <vector>

#include "desktop-ui/view/view_types.h"

namespace desktop_ui::view {

// One displayed page on screen.
struct PageScreenMap {
    ScreenRect screen_rect;
    // Displayed size in points (the page's own rotation applied).
    float page_width = 0;
    float page_height = 0;
    // View rotation, degrees clockwise; values other than 90, 180, 270 count as 0.
    std::uint16_t rotation = 0;
};

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// A corner of a textured quad: screen position and texture coordinate.
struct QuadVertex {
    Point position;
    Point uv;
};
// Corners in drawing order; triangles (0, 1, 2) and (0, 2, 3).
using TexturedQuad = std::array<QuadVertex, 4>;

// Turns a point of the unit square (y down) clockwise, and back.
Point quarter_turn(Point p, std::uint32_t degrees);
Point quarter_turn_back(Point p, std::uint32_t degrees);

// A rectangle of the page's PDF user space (corners in any order) on screen.
ScreenRect page_rect_to_screen(const PageScreenMap& map, const ViewPage& page,
                               std::array<float, 4> rect);

// The position on the displayed page, points from its top-left corner.
Point screen_to_page_position(const PageScreenMap& map, Point screen);

// The quad that paints a texture over the fraction rectangle (x0, y0, x1, y1)
// of the displayed page.
TexturedQuad page_texture_quad(const PageScreenMap& map, std::array<float, 4> fractions);

// The quad of an image placed on the page at `rect` (PDF user space) and
// turned by `angle` degrees counter-clockwise.
TexturedQuad placed_image_quad(const PageScreenMap& map, const ViewPage& page,
                               std::array<double, 4> rect, std::uint32_t angle);

}  // namespace desktop_ui::view
