#pragma once
// The page tools' mapping between a page's text space (points of the
// displayed page, origin top-left, y down), its PDF user space and the
// screen, over the view's page geometry. Quarter turns only.

#include <array>
#include <cstdint>

#include "desktop-ui/view/view_geometry.h"
#include "desktop-ui/view/view_types.h"

namespace desktop_ui::page_tools {

using Point = view::Point;
// One drawn page: its screen rectangle, displayed size and the view rotation.
using PageMapping = view::PageScreenMap;

// Text space to the screen, and back.
Point page_to_screen(const PageMapping& map, Point page);
Point screen_to_page(const PageMapping& map, Point screen);
// A rectangle of text space (corners in any order) on the screen, normalised.
view::ScreenRect page_rect_to_screen(const PageMapping& map, float x0, float y0, float x1,
                                     float y1);

// Edges included.
bool screen_rect_contains(const view::ScreenRect& rect, Point p);

// A rectangle of the page's PDF user space on the screen.
view::ScreenRect pdf_rect_to_screen(const PageMapping& map, const view::ViewPage& page,
                                    std::array<float, 4> rect);
// A screen point in the page's PDF user space (y up).
std::array<double, 2> screen_to_pdf(const PageMapping& map, const view::ViewPage& page,
                                    Point screen);
// A point of text space in PDF user space.
std::array<double, 2> page_to_pdf(const view::ViewPage& page, Point displayed);

}  // namespace desktop_ui::page_tools
