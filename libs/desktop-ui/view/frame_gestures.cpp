#include "desktop-ui/view/frame_gestures.h"

#include <algorithm>
#include <cmath>

#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui::view {
namespace {

bool contains(const ScreenRect& r, Point p) {
    return p.x >= r.min_x && p.x <= r.max_x && p.y >= r.min_y && p.y <= r.max_y;
}

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.min_x, b.min_x), std::max(a.min_y, b.min_y), std::min(a.max_x, b.max_x),
            std::min(a.max_y, b.max_y)};
}

float finite_or_zero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

bool gesture_zoom(DocView& view, const GestureZoomInputs& in) {
    const ScreenRect hover =
        view.viewport_rect.is_empty() ? in.available : intersect(view.viewport_rect, in.available);
    if (in.input_held_elsewhere || !in.area_enabled || !in.window_focused) return false;
    if (!std::isfinite(in.factor) || in.factor <= 0 || in.factor == 1.0f) return false;
    if (!in.pointer || !contains(hover, *in.pointer)) return false;
    set_zoom_at(view, in.factor * view.zoom, in.pointer->x, in.pointer->y);
    return true;
}

Point update_middle_pan(MiddlePan& pan, const MiddleButtonInputs& in) {
    if (!in.accepts_input) {
        pan.active = false;
        pan.involved = false;
        return {};
    }
    pan.involved = in.held || in.pressed || in.released || pan.active;
    Point movement;
    if (!in.window_focused) {
        pan.active = false;
        pan.last_x = pan.last_y = 0;
        return movement;
    }
    if (in.pressed && !pan.active && !in.claimed_elsewhere && in.press_position &&
        contains(in.area, *in.press_position)) {
        pan.active = true;
        pan.last_x = in.press_position->x;
        pan.last_y = in.press_position->y;
    }
    if (pan.active && in.pointer) {
        pan.active = in.held;
        movement = {finite_or_zero(in.pointer->x - pan.last_x),
                    finite_or_zero(in.pointer->y - pan.last_y)};
        pan.last_x = in.pointer->x;
        pan.last_y = in.pointer->y;
    }
    return movement;
}

void feed_wheel_page_turns(DocView& view, const std::vector<WheelEvent>& events, double now,
                           bool allowed) {
    for (const auto& e : events) {
        const float dy = (e.ctrl || e.shift || e.command) ? 0.0f : e.dy;
        wheel_page_flip(view, e.unit, dy, e.phase, now, allowed);
    }
}

FineScroll fine_scroll(DocView& view, const std::vector<WheelEvent>& events, bool pointer_over_view,
                       bool page_turn_allowed, double now) {
    FineScroll out;
    Point movement;
    if (pointer_over_view) {
        bool coarse = false;
        for (const auto& e : events) {
            if (e.command || e.ctrl) continue;
            if (e.unit != WheelUnit::Points) {
                coarse = true;
            } else if (e.shift) {
                movement.x += e.dx + e.dy;
            } else {
                movement.x += e.dx;
                movement.y += e.dy;
            }
        }
        if (coarse) {
            view.wheel_lock_until = 0;
        } else if (movement.x != 0 || movement.y != 0) {
            view.wheel_lock_until = now + kWheelLockSeconds;
        }
    }
    if (page_turn_allowed) movement.y = 0;
    if (view.wheel_lock_until > now) {
        out.cancel_toolkit_scroll = true;
        out.movement = movement;
    }
    return out;
}

}  // namespace desktop_ui::view
