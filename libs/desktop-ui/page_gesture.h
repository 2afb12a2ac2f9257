#pragma once
// Pointer gestures over a page, mapped to the page: a rectangle dragged on a
// page shown at any quarter turn brought into PDF page space, the editable
// text block under the pointer (body or a side edge), the comment shape a
// drawing gesture makes, the resize handles of a selected box, and page
// points placed on the displayed page.

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace desktop_ui {

struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct PageRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PageRect&) const = default;
};

// A page as the canvas places it on screen.
struct PagePlacementInfo {
    ScreenRect screen;  // the page's rectangle on screen
    float laid_out_w = 0, laid_out_h = 0;
    std::uint16_t view_rotation = 0;  // 0, 90, 180, 270
};

// One page's geometry: box in PDF units (y up), size, own rotation.
struct PageGeometry {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width = 0, height = 0;
    std::uint16_t rotation = 0;
};

// The screen rectangle in the page's PDF coordinates, min <= max.
PageRect screen_rect_to_page_space(const PagePlacementInfo& placement, const PageGeometry& page,
                                   const ScreenRect& rect);

enum class BlockGrab : std::uint8_t { Body, LeftEdge, RightEdge };
// The block under the pointer, later blocks first; with edge grabbing, the
// side edges within 6 points outside and up to 6 (a quarter of narrow
// blocks) inside.
std::optional<std::pair<size_t, BlockGrab>> hit_text_block(const std::vector<ScreenRect>& blocks,
                                                           float x, float y, bool grab_edges);

// Drawing tools of the page and the shapes their gestures make.
enum class DrawTool : std::uint8_t {
    Pencil,
    Line,
    Arrow,
    Rectangle,
    Oval,
    Polygon,
    Polyline,
    Cloud,
    Other
};

struct GesturePoint {
    double x = 0, y = 0;
    bool operator==(const GesturePoint&) const = default;
};
struct BoxShape {
    GesturePoint min, max;
    bool oval = false;
};
struct LineShape {
    GesturePoint start, end;
    bool open_arrow = false;
};
struct InkShape {
    std::vector<std::vector<GesturePoint>> paths;
};
struct PolygonShape {
    std::vector<GesturePoint> points;
    bool clouded = false;
};
struct PolylineShape {
    std::vector<GesturePoint> points;
};
using DragShape =
    std::variant<std::monostate, BoxShape, LineShape, InkShape, PolygonShape, PolylineShape>;

// The shape a gesture makes, or nothing when it is too small to mean one.
DragShape shape_from_drag(DrawTool tool, const std::vector<GesturePoint>& points);

// The eight resize handles of a box on screen: corners and edge midpoints,
// from the top-left clockwise.
std::array<std::pair<float, float>, 8> box_handles(const ScreenRect& box);
// Whether a point is within 7 points of one of them.
bool near_box_handle(const ScreenRect& box, float x, float y);

// Four page-space corners placed on the displayed page (origin top-left,
// y down, 0..displayed size), honouring the page's rotation.
struct DisplayedPage {
    float left = 0, bottom = 0, right = 0, top = 0;  // page box
    float shown_w = 0, shown_h = 0;
    std::uint16_t rotation = 0;
};
std::array<std::pair<float, float>, 4> page_quad_to_view(
    const DisplayedPage& page, const std::array<std::pair<double, double>, 4>& corners);

}  // namespace desktop_ui
