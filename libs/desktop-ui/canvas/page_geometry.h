#pragma once
// Mapping between a page drawn on the screen and the page's own PDF user
// space, honouring both the page's rotation and the view's rotation, and the
// handle tests used when resizing boxes on the page.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace desktop_ui {

struct ScreenPoint {
    float x = 0;
    float y = 0;
};

struct ScreenRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // interface points, y down
};

struct PagePoint {
    double x = 0;
    double y = 0;  // PDF user space, y up
};

// One page of the document as the view knows it.
struct PageGeometry {
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // page box, y up
    float width = 0, height = 0;               // displayed size in points
    std::uint16_t rotation = 0;                // 0, 90, 180 or 270
};

// Where a page is drawn this frame.
struct PagePlacement {
    ScreenRect rect;
    float ref_width = 1, ref_height = 1;  // displayed size, each at least 1
    std::uint16_t view_rotation = 0;
};

PagePoint screen_to_page_point(const PagePlacement& placement, const PageGeometry& page,
                               ScreenPoint p);
ScreenPoint page_to_screen_point(const PagePlacement& placement, const PageGeometry& page,
                                 PagePoint p);

// A point in points of the displayed page (origin top-left) into page space.
ScreenPoint view_to_page_point(const PageGeometry& page, float x, float y);

// Reach of the pointer around box corners and comment resize handles.
inline constexpr float kCornerHandleReach = 6.0f;
inline constexpr float kCommentHandleReach = 7.0f;
inline constexpr float kCommentHitMargin = 3.0f;

struct CornerHit {
    ScreenPoint corner;
    bool left = false;
    bool top = false;
};
std::optional<CornerHit> corner_handle_at(ScreenPoint p, const ScreenRect& rect);

// Side pair of a box handle: -1 left/top, 0 middle, 1 right/bottom.
struct HandleSides {
    int horizontal = 0;
    int vertical = 0;
    friend bool operator==(const HandleSides&, const HandleSides&) = default;
};
// The eight handles of a box already mapped to the screen.
std::optional<HandleSides> box_handle_at(ScreenPoint p, const ScreenRect& rect);

// Whether p lies in any of the rectangles grown by the comment hit margin.
bool hits_any(ScreenPoint p, std::span<const ScreenRect> rects);

// Comments resized as a box: Ink, Stamp, Square, Circle, and FreeText that is
// not a callout.
bool is_box_annotation(std::string_view subtype, bool is_callout);

}  // namespace desktop_ui
