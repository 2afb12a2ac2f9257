#pragma once
// The pointer input of the page area in one frame: pinch and Ctrl-wheel zoom
// about the pointer, panning with the middle mouse button, wheel events that
// turn pages of a non-continuous view, and the fine (touch-pad) scrolling
// that the view applies itself under a short wheel lock.

#include <optional>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/view_geometry.h"
#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::view {

// How long the view keeps the toolkit's own scrolling off after a fine
// scroll event, seconds.
inline constexpr double kWheelLockSeconds = 0.25;

struct GestureZoomInputs {
    // The pinch factor, else the Ctrl-wheel factor (1: no zoom).
    float factor = 1;
    // A modal dialog or prompt holds the input, or the universal search field
    // has the focus.
    bool input_held_elsewhere = false;
    bool area_enabled = true;
    bool window_focused = true;
    std::optional<Point> pointer;
    // The view's available rectangle this frame.
    ScreenRect available = ScreenRect::empty();
};

// Zooms the view by the gesture's factor about the pointer; true when it did.
bool gesture_zoom(DocView& view, const GestureZoomInputs& in);

struct MiddleButtonInputs {
    bool accepts_input = true;
    bool window_focused = true;
    bool held = false;
    bool pressed = false;
    bool released = false;
    std::optional<Point> pointer;
    std::optional<Point> press_position;
    // Another area of the interface claims the pointer, or the topmost layer
    // under the press is not the view's.
    bool claimed_elsewhere = false;
    // The view's available rectangle clipped to the screen.
    ScreenRect area = ScreenRect::empty();
};

// Updates the pan and returns this frame's movement for the canvas.
Point update_middle_pan(MiddlePan& pan, const MiddleButtonInputs& in);

struct WheelEvent {
    float dx = 0, dy = 0;
    WheelPhase phase = WheelPhase::Move;
    WheelUnit unit = WheelUnit::Lines;
    bool alt = false, ctrl = false, shift = false, command = false;
};

// Hands every wheel event to the page-turn operation, in order.
void feed_wheel_page_turns(DocView& view, const std::vector<WheelEvent>& events, double now,
                           bool allowed);

struct FineScroll {
    // What the canvas scrolls by itself this frame.
    Point movement;
    // The toolkit's own scrolling is cancelled for the window this frame.
    bool cancel_toolkit_scroll = false;
};

// Examines the frame's wheel events over the view (`pointer_over_view`: in
// the view's layer, over its available rectangle) and keeps the wheel lock.
FineScroll fine_scroll(DocView& view, const std::vector<WheelEvent>& events, bool pointer_over_view,
                       bool page_turn_allowed, double now);

}  // namespace desktop_ui::view
