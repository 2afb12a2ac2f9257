#include "desktop-ui/frame/raw_input.h"

namespace desktop_ui {

float scroll_line_points(ScrollSpeed speed) {
    const auto index = static_cast<std::size_t>(speed);
    return index < kScrollLinePoints.size() ? kScrollLinePoints[index] : kScrollLinePoints[1];
}

void adjust_raw_input(const AppState& state, FrameContext& ctx, RawInput& input) {
    const float speed = scroll_line_points(state.settings.scroll_speed);
    ctx.apply_scroll_speed(state.settings.scroll_speed);
    const float factor = kZoomLinePoints / speed;
    for (auto& event : input.events) {
        auto* wheel = std::get_if<WheelEvent>(&event);
        if (!wheel || wheel->unit != WheelUnit::Lines || !command_held(wheel->mods)) continue;
        wheel->dx *= factor;
        wheel->dy *= factor;
    }
    if (!input.hovered_files.empty() || !input.dropped_files.empty()) ctx.request_repaint(0.0);
}

}  // namespace desktop_ui
