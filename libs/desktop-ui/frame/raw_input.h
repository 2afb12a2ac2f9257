#pragma once
// Adjusts the window's raw input before the toolkit reads it: the scroll
// distance per wheel line follows the scroll-speed setting, while zooming
// with Ctrl and the wheel keeps one rate whatever that setting; files
// dragged over or dropped on the window ask for a frame at once.

#include <array>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/frame/frame_context.h"
#include "desktop-ui/frame/input_events.h"

namespace desktop_ui {

// Points per wheel line for slow, normal and fast scrolling.
inline constexpr std::array<float, 3> kScrollLinePoints = {50.0F, 100.0F, 200.0F};
// A zoom step with Ctrl and the wheel is worth this many points per line.
inline constexpr float kZoomLinePoints = 40.0F;

float scroll_line_points(ScrollSpeed speed);

void adjust_raw_input(const AppState& state, FrameContext& ctx, RawInput& input);

}  // namespace desktop_ui
