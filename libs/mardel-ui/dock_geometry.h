#pragma once
// Geometry of the dock area's drawing: tab strips fitted into their room,
// split children and handles, drop zones and their previews. Pure functions of
// their arguments, so the drawing's decisions are tested without a window.
// Rectangles here are edges (left, top, right, bottom) in points, y downwards.

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "mardel-ui/dock_layout.h"

namespace mardel_ui {

struct DockBox {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    float width() const { return right - left; }
    float height() const { return bottom - top; }
    bool contains(float x, float y) const {
        return x >= left && x <= right && y >= top && y <= bottom;
    }
    bool operator==(const DockBox&) const = default;

    static DockBox from_rect(const DockRect& r) {
        return {r.left, r.top, r.left + r.width, r.top + r.height};
    }
    DockRect to_rect() const { return {left, top, width(), height()}; }
    // Left and top +infinity, right and bottom -infinity: never valid, contains nothing.
    static DockBox nothing();
};

// Finite, with width and height in (0, kMaxCoordinate].
bool is_valid_box(const DockBox& box);

// Keeps `rect` inside `bounds`: its size raised to at least 1 x 1 and lowered
// to the bounds' size, then moved inside. Bounds that are not finite with a
// size in (0, 1,000,000] leave the rectangle as it was.
DockBox clamp_rect_into(const DockBox& rect, const DockBox& bounds);

struct TabStripFit {
    std::vector<std::pair<std::size_t, float>> visible;  // index and width, in group order
    std::vector<std::size_t> hidden;                     // in group order
    float button_width = 0;                              // overflow button; 0 when none
};

// Fits the tabs' wanted widths into `room`: all at their widths when they fit,
// else narrowed to a common cap down to `min_width`, else the active tab plus
// as many others as fit at `min_width` beside an overflow button.
TabStripFit fit_tab_strip(std::span<const float> widths, std::size_t active, float room,
                          float min_width, float overflow_width);

// Where a drop at (x, y) over `rect` lands: Center in the header band or away
// from the edges, else the nearest side within a quarter of the extent.
std::optional<DockPlacement> drop_placement(const DockBox& rect, float band, float x, float y);

// The whole rectangle for Center, the half on the side otherwise.
std::optional<DockBox> placement_preview_rect(const DockBox& rect, DockPlacement placement);

struct SplitRects {
    DockBox first;
    DockBox handle;
    DockBox second;
    float first_extent = 0;  // F
    float available = 0;     // A: the extent along the axis less the handle
};

// Divides `rect` along `axis` by `size` with a handle of `thickness` between
// the children, each child at least `minimum` (or half the room).
std::optional<SplitRects> split_rects(const DockBox& rect, DockAxis axis, SplitSize size,
                                      float thickness, float minimum);

// The size of the same kind after the first child's extent moved by `delta`.
std::optional<SplitSize> split_size_after_drag(const SplitRects& rects, SplitSize size, float delta,
                                               float minimum);

// The allowed extent [lo, hi] of a split's first side, from both sides'
// minimum and maximum extents along the axis; minimums that do not fit are
// scaled down together, maximums that cannot be met are dropped.
std::pair<float, float> resize_range(float available, float min1, float max1, float min2,
                                     float max2);

// The x at which a tab dropped behind the last tab is marked: the rightmost
// valid tab edge, kept within [left, right].
float tab_strip_end_x(std::span<const DockBox> tabs, float left, float right);

}  // namespace mardel_ui
