#include "desktop-ui/view/view_navigation.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "desktop-ui/view/ascii_text.h"
#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui::view {

namespace {

// Seconds of the wheel gesture rules.
constexpr double kGestureGap = 1.0;
constexpr double kGestureContinuation = 0.1;
constexpr double kFlipPause = 0.15;
constexpr double kStrongPointsInterval = 0.02;
constexpr float kFlipThreshold = 40;

std::uint64_t last_page(const DocView& view) {
    return view.page_count > 0 ? view.page_count - 1 : 0;
}

// (value − edge) / extent, usable only when finite, then clamped to [0, 1].
std::optional<float> fraction(std::optional<float> value, float edge, float extent, bool flipped) {
    if (!value) return std::nullopt;
    const float f = (flipped ? edge - *value : *value - edge) / std::max(extent, 0.001f);
    if (!std::isfinite(f)) return std::nullopt;
    return std::clamp(f, 0.0f, 1.0f);
}

struct Fraction {
    std::optional<float> x, y;
};

// A fraction of the page box turned into one of the displayed page.
Fraction turn(Fraction f, std::uint32_t rotation) {
    const auto inv = [](std::optional<float> v) {
        return v ? std::optional<float>(1.0f - *v) : std::nullopt;
    };
    switch (rotation) {
        case 90:
            return {inv(f.y), f.x};
        case 180:
            return {inv(f.x), inv(f.y)};
        case 270:
            return {f.y, inv(f.x)};
        default:
            return f;
    }
}

}  // namespace

void go_to_page(DocView& view, std::uint64_t page) {
    const std::uint64_t target = std::min(page, last_page(view));
    if (target != view.current_page) {
        if (view.back_history.empty() || view.back_history.back() != view.current_page) {
            view.back_history.push_back(view.current_page);
            if (view.back_history.size() > kBackHistoryLimit) {
                view.back_history.erase(view.back_history.begin());
            }
        }
        view.forward_history.clear();
    }
    view.wheel_accumulator = 0;
    view.scroll_request = ScrollRequest{target, 0.0f};
    view.current_page = target;
    view.page_number_text = page_number_text(target);
}

bool history_step(DocView& view, bool forward) {
    auto& source = forward ? view.forward_history : view.back_history;
    auto& destination = forward ? view.back_history : view.forward_history;
    if (source.empty()) return false;
    const std::uint64_t entry = source.back();
    source.pop_back();
    destination.push_back(view.current_page);
    const std::uint64_t target = std::min(entry, last_page(view));
    view.scroll_request = ScrollRequest{target, 0.0f};
    view.current_page = target;
    view.page_number_text = page_number_text(target);
    return true;
}

void go_to_page_with_view(DocView& view, std::uint64_t page, const DestinationView& destination,
                          const std::vector<ViewPage>& pages) {
    go_to_page(view, page);
    view.link_anchor.reset();
    const std::uint64_t i = view.current_page;
    if (i >= pages.size()) return;
    const ViewPage& entry = pages[i];
    const std::uint32_t r = (std::uint32_t{entry.rotation} + view.rotation) % 360;
    const auto [x0, y0, x1, y1] = entry.page_box;
    const float box_w = x1 - x0, box_h = y1 - y0;
    const auto fx = [&](std::optional<float> left) { return fraction(left, x0, box_w, false); };
    const auto fy = [&](std::optional<float> top) { return fraction(top, y1, box_h, true); };
    const auto anchor = [&](Fraction f) {
        const Fraction a = turn(f, r);
        if (a.x || a.y) view.link_anchor = LinkAnchor{a.x, a.y, i, 70, 0};
    };
    using Kind = DestinationView::Kind;
    switch (destination.kind) {
        case Kind::PageOnly:
            return;
        case Kind::Fit:
            view.fit_mode = FitMode::Page;
            return;
        case Kind::XYZ:
            if (destination.zoom) {
                view.zoom = clamp_zoom(*destination.zoom);
                view.fit_mode = FitMode::None;
                view.zoom_focus.reset();
            }
            anchor({fx(destination.left), fy(destination.top)});
            return;
        case Kind::FitH:
            view.fit_mode = FitMode::Width;
            anchor({std::nullopt, fy(destination.top)});
            return;
        case Kind::FitV:
            view.fit_mode = FitMode::Height;
            anchor({fx(destination.left), std::nullopt});
            return;
        case Kind::FitR:
            break;
    }
    const Fraction a{fx(destination.rect_left), fy(destination.rect_top)};
    const Fraction b{fx(destination.rect_right), fy(destination.rect_bottom)};
    if (!a.x || !a.y || !b.x || !b.y) return;
    const Fraction ta = turn(a, r), tb = turn(b, r);
    float w = entry.width, h = entry.height;
    if (view.rotation % 180 == 90) std::swap(w, h);
    const float span_x = std::fabs(*ta.x - *tb.x) * w;
    const float span_y = std::fabs(*ta.y - *tb.y) * h;
    const float vw = view.viewport_width, vh = view.viewport_height;
    if (span_y >= 1 && span_x >= 1 && vw >= 1 && vh >= 1) {
        const float across = vw / (span_x * kPointToPixel);
        float z = std::min(across, vh / (span_y * kPointToPixel));
        if (std::isnan(z)) z = across;
        view.zoom = clamp_zoom(z);
        view.fit_mode = FitMode::None;
        view.zoom_focus.reset();
    }
    view.link_anchor = LinkAnchor{(*ta.x + *tb.x) / 2, (*ta.y + *tb.y) / 2, i, vw / 2, vh / 2};
}

bool go_to_typed_page(DocView& view, std::string_view text,
                      const std::vector<std::string>& labels) {
    text = trim_ascii(text);
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (!labels[i].empty() && ascii_iequal(labels[i], text)) {
            if (i >= view.page_count) return false;
            go_to_page(view, i);
            return true;
        }
    }
    if (text.empty() || text == "+" || text == "-") return false;
    if (text.front() == '+') text.remove_prefix(1);
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    std::uint64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if (n < 1 || n - 1 >= view.page_count) return false;
    go_to_page(view, n - 1);
    return true;
}

bool wheel_page_flip(DocView& view, WheelUnit unit, float delta, WheelPhase phase, double time,
                     bool allowed) {
    if (view.continuous || !std::isfinite(time)) return false;
    const double dt = time - view.wheel_last_event;
    view.wheel_last_event = time;
    if (dt > kGestureGap) view.wheel_gesture_state = 2;

    if (phase == WheelPhase::End || phase == WheelPhase::Cancel) {
        view.wheel_gesture_pending = view.wheel_gesture_state == 0;
        view.wheel_gesture_start = time;
        view.wheel_gesture_state = 2;
        return false;
    }
    if (phase == WheelPhase::Start) {
        if (view.wheel_gesture_pending && time - view.wheel_gesture_start <= kGestureContinuation) {
            view.wheel_gesture_state = 1;
        } else {
            view.wheel_gesture_state = 0;
            view.wheel_accumulator = 0;
            view.wheel_flip_direction = 2;
        }
        view.wheel_gesture_pending = false;
        return false;
    }
    if (delta == 0 || !std::isfinite(delta)) return false;
    const bool down = delta < 0;
    const std::uint8_t direction = down ? 1 : 0;

    const auto turn_page = [&] {
        view.wheel_accumulator = 0;
        view.wheel_flip_direction = direction;
        const std::uint64_t before = view.current_page;
        go_to_page(view, page_step_target(view, down));
        return view.current_page != before;
    };

    if (view.wheel_gesture_state == 2 && time - view.wheel_last_flip > kFlipPause) {
        const bool strong =
            unit == WheelUnit::Pages || (unit == WheelUnit::Lines && std::fabs(delta) >= 1) ||
            (unit == WheelUnit::Points && std::fabs(delta) >= 8 && dt >= kStrongPointsInterval);
        if (strong) {
            if (!allowed) return false;
            return turn_page();
        }
    }
    if (view.wheel_gesture_state == 2 && dt > kFlipPause) {
        view.wheel_accumulator = 0;
        view.wheel_flip_direction = 2;
    }
    view.wheel_last_flip = time;
    if (!allowed) {
        view.wheel_accumulator = 0;
        return false;
    }
    if (view.wheel_flip_direction == direction) return false;
    const float step = unit == WheelUnit::Points ? delta : delta * kFlipThreshold;
    view.wheel_accumulator += std::clamp(step, -kFlipThreshold, kFlipThreshold);
    if (std::fabs(view.wheel_accumulator) < kFlipThreshold) return false;
    return turn_page();
}

void zoom_to_rectangle(DocView& view, ScreenRect rect) {
    const float cx = (rect.min_x + rect.max_x) * 0.5f;
    const float cy = (rect.min_y + rect.max_y) * 0.5f;
    const PageRect* hit = nullptr;
    for (const auto& entry : view.page_rects) {
        const ScreenRect& r = entry.rect;
        if (cx >= r.min_x && cx <= r.max_x && cy >= r.min_y && cy <= r.max_y) {
            hit = &entry;
            break;
        }
    }
    if (!hit) return;
    const ScreenRect& r = hit->rect;
    const ScreenRect& v = view.viewport_rect;
    view.fit_mode = FitMode::None;
    view.zoom_focus = ZoomFocus{hit->page, std::clamp((cx - r.min_x) / r.width(), 0.0f, 1.0f),
                                std::clamp((cy - r.min_y) / r.height(), 0.0f, 1.0f), v.width() / 2,
                                v.height() / 2};
    const float across = v.width() / std::max(rect.width(), 1.0f);
    float factor = std::min(across, v.height() / std::max(rect.height(), 1.0f));
    if (std::isnan(factor)) factor = across;
    view.zoom = clamp_zoom(view.zoom * factor);
}

}  // namespace desktop_ui::view
