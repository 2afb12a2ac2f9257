#include "mardel-ui/dock_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mardel-ui/dock_limits.h"

namespace mardel_ui {
namespace {

bool finite(float v) {
    return std::isfinite(v);
}

float sanitize_width(float w) {
    return finite(w) ? std::clamp(w, 0.0f, kMaxExtent) : 0.0f;
}

// Narrows the list to `room`: a common cap found by halving, then each tab
// takes at most what is left, in list order.
void fit_into(std::vector<std::pair<std::size_t, float>>& tabs, float room, float min_width) {
    double sum = 0;
    float widest = 0;
    for (const auto& t : tabs) {
        sum += t.second;
        widest = std::max(widest, t.second);
    }
    if (sum > room) {
        auto capped_sum = [&](float cap) {
            double s = 0;
            for (const auto& t : tabs) s += std::min(t.second, cap);
            return s;
        };
        float lo = min_width;
        float hi = std::max(widest, min_width);
        for (int i = 0; i < 32; ++i) {
            const float mid = lo + (hi - lo) / 2;
            if (capped_sum(mid) <= room) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        for (auto& t : tabs) t.second = std::min(t.second, lo);
    }
    float left = std::max(room, 0.0f);
    for (auto& t : tabs) {
        t.second = std::min(t.second, left);
        left -= t.second;
    }
}

}  // namespace

DockBox DockBox::nothing() {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {inf, inf, -inf, -inf};
}

bool is_valid_box(const DockBox& b) {
    if (!finite(b.left) || !finite(b.top) || !finite(b.right) || !finite(b.bottom)) return false;
    const float w = b.width();
    const float h = b.height();
    return w > 0 && h > 0 && w <= kMaxCoordinate && h <= kMaxCoordinate;
}

DockBox clamp_rect_into(const DockBox& rect, const DockBox& bounds) {
    if (!is_valid_box(bounds)) return rect;
    const float w = std::clamp(rect.width(), 1.0f, bounds.width());
    const float h = std::clamp(rect.height(), 1.0f, bounds.height());
    float left = std::max(rect.left, bounds.left);
    float top = std::max(rect.top, bounds.top);
    left = std::min(left, bounds.right - w);
    top = std::min(top, bounds.bottom - h);
    if (!finite(left)) left = bounds.left;
    if (!finite(top)) top = bounds.top;
    return {left, top, left + w, top + h};
}

TabStripFit fit_tab_strip(std::span<const float> widths, std::size_t active, float room,
                          float min_width, float overflow_width) {
    TabStripFit out;
    if (widths.empty()) return out;
    room = finite(room) ? std::max(room, 0.0f) : 0.0f;
    std::vector<float> w(widths.size());
    double sum = 0;
    double min_sum = 0;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        w[i] = sanitize_width(widths[i]);
        sum += w[i];
        min_sum += std::min(w[i], min_width);
    }
    if (sum <= room) {
        for (std::size_t i = 0; i < w.size(); ++i) out.visible.emplace_back(i, w[i]);
        return out;
    }
    if (w.size() == 1) {
        out.visible.emplace_back(0, room);
        return out;
    }
    if (min_sum <= room) {
        for (std::size_t i = 0; i < w.size(); ++i) out.visible.emplace_back(i, w[i]);
        fit_into(out.visible, room, min_width);
        return out;
    }
    const float button = std::min(std::max(overflow_width, 0.0f), room);
    const float strip = room - button;
    double running = active < w.size() ? std::min(w[active], min_width) : 0.0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (i == active) {
            out.visible.emplace_back(i, w[i]);
            continue;
        }
        const double next = running + std::min(w[i], min_width);
        if (next <= strip) {
            running = next;
            out.visible.emplace_back(i, w[i]);
        } else {
            out.hidden.push_back(i);
        }
    }
    fit_into(out.visible, strip, min_width);
    out.button_width = button;
    return out;
}

std::optional<DockPlacement> drop_placement(const DockBox& rect, float band, float x, float y) {
    if (!is_valid_box(rect) || !finite(x) || !finite(y) || !rect.contains(x, y))
        return std::nullopt;
    if (!finite(band) || band < 0) return std::nullopt;
    if (y < rect.top + std::min(band, rect.height())) return DockPlacement::Center;
    const float fx = (x - rect.left) / rect.width();
    const float fy = (y - rect.top) / rect.height();
    const std::pair<DockPlacement, float> sides[] = {{DockPlacement::Left, fx},
                                                     {DockPlacement::Right, 1 - fx},
                                                     {DockPlacement::Top, fy},
                                                     {DockPlacement::Bottom, 1 - fy}};
    auto best = sides[0];
    for (const auto& s : sides)
        if (s.second < best.second) best = s;
    if (best.second > 0.25f) return DockPlacement::Center;
    return best.first;
}

std::optional<DockBox> placement_preview_rect(const DockBox& r, DockPlacement placement) {
    if (!is_valid_box(r)) return std::nullopt;
    const float mx = r.left + r.width() / 2;
    const float my = r.top + r.height() / 2;
    switch (placement) {
        case DockPlacement::Center:
            return r;
        case DockPlacement::Left:
            return DockBox{r.left, r.top, mx, r.bottom};
        case DockPlacement::Right:
            return DockBox{mx, r.top, r.right, r.bottom};
        case DockPlacement::Top:
            return DockBox{r.left, r.top, r.right, my};
        case DockPlacement::Bottom:
            return DockBox{r.left, my, r.right, r.bottom};
    }
    return std::nullopt;
}

std::optional<SplitRects> split_rects(const DockBox& r, DockAxis axis, SplitSize size,
                                      float thickness, float minimum) {
    if (!finite(r.left) || !finite(r.top) || !finite(r.right) || !finite(r.bottom))
        return std::nullopt;
    if (r.left > r.right || r.top > r.bottom || !finite(size.value)) return std::nullopt;
    if (!finite(thickness) || thickness < 0 || !finite(minimum) || minimum < 0) return std::nullopt;
    const bool horizontal = axis == DockAxis::Horizontal;
    const float extent = horizontal ? r.width() : r.height();
    const float t = std::min(thickness, extent);
    const float available = extent - t;
    float wanted = 0;
    switch (size.kind) {
        case SplitSize::Kind::Ratio:
            wanted = size.value * available;
            break;
        case SplitSize::Kind::FixedFirst:
            wanted = size.value;
            break;
        case SplitSize::Kind::FixedSecond:
            wanted = available - size.value;
            break;
    }
    const float m = std::min(minimum, available / 2);
    const float first = std::clamp(wanted, m, available - m);
    SplitRects out;
    out.first_extent = first;
    out.available = available;
    if (horizontal) {
        const float a = r.left + first;
        const float b = a + t;
        out.first = {r.left, r.top, a, r.bottom};
        out.handle = {a, r.top, b, r.bottom};
        out.second = {b, r.top, r.right, r.bottom};
    } else {
        const float a = r.top + first;
        const float b = a + t;
        out.first = {r.left, r.top, r.right, a};
        out.handle = {r.left, a, r.right, b};
        out.second = {r.left, b, r.right, r.bottom};
    }
    return out;
}

std::optional<SplitSize> split_size_after_drag(const SplitRects& rects, SplitSize size, float delta,
                                               float minimum) {
    if (!finite(size.value) || !finite(delta) || !finite(minimum) || minimum < 0)
        return std::nullopt;
    const float a = rects.available;
    if (!(a > 0)) return std::nullopt;
    const float m = std::min(minimum, a / 2);
    const float f = std::clamp(rects.first_extent + delta, m, a - m);
    switch (size.kind) {
        case SplitSize::Kind::Ratio:
            return SplitSize::ratio(f / a);
        case SplitSize::Kind::FixedFirst:
            return SplitSize::fixed_first(f);
        case SplitSize::Kind::FixedSecond:
            return SplitSize::fixed_second(a - f);
    }
    return std::nullopt;
}

std::pair<float, float> resize_range(float a, float min1, float max1, float min2, float max2) {
    const float k = min1 + min2 > a ? a / std::max(min1 + min2, 1.0f) : 1.0f;
    const float lo1 = std::min(min1 * k, a);
    const float hi1 = std::min(std::max(a - min2 * k, lo1), a);
    const float lo2 = std::max(lo1, a - max2);
    const float hi2 = std::min(hi1, max1);
    if (hi2 >= lo2) return {lo2, hi2};
    return {lo1, hi1};
}

float tab_strip_end_x(std::span<const DockBox> tabs, float left, float right) {
    float x = left;
    for (const auto& t : tabs)
        if (is_valid_box(t)) x = std::max(x, t.right);
    return std::min(x, right);
}

}  // namespace mardel_ui
