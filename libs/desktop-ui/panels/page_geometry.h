#pragma once
// Two small geometric helpers of the page views: the insertion position
// nearest to a point among laid-out page slots (dropping dragged pages), and
// a point on a page's on-screen picture in the page's own coordinates (the
// crop tool).

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "desktop-ui/view/view_types.h"

namespace desktop_ui {

struct PageSlot {
    std::uint64_t page = 0;
    view::ScreenRect rect;
};

// The page index before which a drop at (x, y) lands: the nearest slot (the
// earlier one on equal distance), its page when the point is left of the
// slot's centre, else the page after it. None without slots.
std::optional<std::uint64_t> nearest_insertion_index(std::span<const PageSlot> slots, float x,
                                                     float y);

struct PagePicture {
    view::ScreenRect rect;      // the page on screen
    float reference_width = 1;  // the page's size in points, each side at least 1
    float reference_height = 1;
    std::uint16_t view_rotation = 0;  // 0, 90, 180 or 270
};

// (x, y) on the picture of page `page` mapped into page units, the view's and
// the page's rotations undone. `page` must index `pages`.
std::pair<double, double> page_point_from_view(const PagePicture& picture,
                                               const std::vector<view::ViewPage>& pages,
                                               std::uint64_t page, float x, float y);

}  // namespace desktop_ui
