#pragma once
// The mapping between a page's text space (points of the displayed page,
// origin top-left, y down) and the screen, for the page tools of the canvas.
// Quarter turns only.

#include <array>
#include <cstdint>

#include "desktop-ui/view/view_types.h"

namespace desktop_ui::page_tools {

struct Point {
    float x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// One drawn page: where it lies on the screen, its displayed size in points
// and the view rotation (degrees clockwise; other than 90, 180, 270 is 0).
struct PageMapping {
    view::ScreenRect screen;
    float width = 0;
    float height = 0;
    std::uint16_t rotation = 0;
};

Point page_to_screen(const PageMapping& map, Point page);
Point screen_to_page(const PageMapping& map, Point screen);
// A rectangle of page space (corners in any order) on the screen, normalised.
view::ScreenRect page_rect_to_screen(const PageMapping& map, float x0, float y0, float x1,
                                     float y1);

// Edges included.
bool screen_rect_contains(const view::ScreenRect& rect, Point p);

// A rectangle of the page's PDF user space on the screen: the page box
// (x0, y0, x1, y1 with y up) and the page's own rotation lead to the
// displayed page, then `map` to the screen.
view::ScreenRect pdf_rect_to_screen(const PageMapping& map, const view::ViewPage& page,
                                    std::array<float, 4> rect);
// A screen point in the page's PDF user space (y up).
std::array<double, 2> screen_to_pdf(const PageMapping& map, const view::ViewPage& page,
                                    Point screen);
// A point of the displayed page (text space) in PDF user space.
std::array<double, 2> page_to_pdf(const view::ViewPage& page, Point displayed);

}  // namespace desktop_ui::page_tools
