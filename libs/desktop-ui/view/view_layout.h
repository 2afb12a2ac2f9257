#pragma once
// Where the pages of a view lie on one content plane at the frame's zoom,
// which of them form the visible set, and which band the scroll area shows;
// and the scroll area's handling of the view's position requests.

#include <cstdint>
#include <optional>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// Logical pixels of the layout.
inline constexpr float kLayoutTopMargin = 28;
inline constexpr float kLayoutGap = 14;
inline constexpr float kLayoutMinLeft = 70;
inline constexpr float kLayoutSideMargins = 140;

struct ViewLayout {
    // One rectangle per page, in page order, in content coordinates.
    std::vector<ScreenRect> page_rects;
    float content_width = 0;
    // The band of the plane the scroll area shows; offsets count from its top.
    float band_top = 0;
    float band_height = 0;
    std::vector<std::uint64_t> visible_pages;
};

ViewLayout layout_pages(const DocView& view, const std::vector<ViewPage>& pages);

// Whether the wheel may turn pages this frame: a view that does not scroll
// continuously, whose whole band fits the space available, while no middle
// button pan is involved, the view takes input and the pointer is over it.
struct WheelGate {
    float available_height = 0;
    bool panning_involved = false;
    bool accepts_input = true;
    bool pointer_over_view = false;
};
bool wheel_turn_allowed(const DocView& view, const ViewLayout& layout, const WheelGate& gate);

// Forced scroll offsets of this frame (absent: the scroll area keeps its own).
struct ScrollForce {
    std::optional<float> x;
    std::optional<float> y;
};

// Takes the view's waiting position requests (first frame, zoom focus or
// scroll request, link anchor) and turns them into offsets.
ScrollForce take_position_requests(DocView& view, const ViewLayout& layout, float visible_width,
                                   float visible_height);

// render scale × 65536, rounded half away from zero, saturated.
std::uint64_t render_scale_key(float render_scale);

// Keeps the frame's render scale; true when it changed, and a repaint is
// wanted kRenderSettleRepaint later so settled work runs.
inline constexpr double kRenderSettleSeconds = 0.35;
inline constexpr double kRenderSettleRepaint = 0.38;
bool update_render_scale(DocView& view, float pixels_per_logical, double now);

// What the scroll area saw, written back after it was shown.
void write_scroll_back(DocView& view, ScreenRect visible, std::optional<std::uint64_t> first_drawn,
                       float scroll_y, float content_height);

}  // namespace desktop_ui::view
