#include "desktop-ui/view/view_zoom.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::view {

namespace {

// Width between the pages of a spread, and the margins the fit leaves.
constexpr float kSpreadGap = 14;
constexpr float kFitSideMargins = 140;
constexpr float kFitMinWidth = 100;
constexpr float kFitTopBottom = 56;

float rect_distance_squared(const ScreenRect& r, float x, float y) {
    if (r.min_x > r.max_x || r.min_y > r.max_y) return std::numeric_limits<float>::infinity();
    const float dx = x < r.min_x ? r.min_x - x : (x > r.max_x ? x - r.max_x : 0);
    const float dy = y < r.min_y ? r.min_y - y : (y > r.max_y ? y - r.max_y : 0);
    return dx * dx + dy * dy;
}

}  // namespace

float clamp_zoom(float zoom) {
    if (!(zoom >= kMinZoom)) zoom = kMinZoom;
    return std::min(zoom, kMaxZoom);
}

void set_zoom_at(DocView& view, float zoom, float x, float y) {
    if (!std::isfinite(zoom) || !std::isfinite(x) || !std::isfinite(y)) return;
    const float z = clamp_zoom(zoom);
    if (z == view.zoom && view.fit_mode == FitMode::None) return;
    if (view.page_rects.empty()) {
        view.zoom = z;
        view.fit_mode = FitMode::None;
        view.scroll_request = ScrollRequest{view.current_page, 0.0f};
        return;
    }
    const PageRect* nearest = &view.page_rects.front();
    float best = rect_distance_squared(nearest->rect, x, y);
    for (const auto& entry : view.page_rects) {
        const float d = rect_distance_squared(entry.rect, x, y);
        if (d < best) {
            best = d;
            nearest = &entry;
        }
    }
    const ScreenRect& r = nearest->rect;
    view.zoom = z;
    view.fit_mode = FitMode::None;
    view.zoom_focus =
        ZoomFocus{nearest->page, (x - r.min_x) / r.width(), (y - r.min_y) / r.height(),
                  x - view.viewport_rect.min_x, y - view.viewport_rect.min_y};
}

void set_zoom_centered(DocView& view, float zoom) {
    const ScreenRect& r = view.viewport_rect;
    if (r.min_x < r.max_x || r.min_y < r.max_y) {
        set_zoom_at(view, zoom, (r.min_x + r.max_x) * 0.5f, (r.min_y + r.max_y) * 0.5f);
    } else {
        set_zoom_at(view, zoom, 0, 0);
    }
}

void zoom_step(DocView& view, bool zoom_in) {
    if (zoom_in) {
        const float c = view.zoom * 1.01f;
        const auto it = std::upper_bound(kZoomLadder.begin(), kZoomLadder.end(), c);
        if (it == kZoomLadder.end()) return;
        set_zoom_centered(view, *it);
    } else {
        const float c = view.zoom * 0.99f;
        const auto it = std::lower_bound(kZoomLadder.begin(), kZoomLadder.end(), c);
        if (it == kZoomLadder.begin()) return;
        set_zoom_centered(view, *std::prev(it));
    }
}

std::uint64_t page_step_target(const DocView& view, bool forward) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const auto add = [](std::uint64_t a, std::uint64_t b) { return a > max - b ? max : a + b; };
    const std::uint64_t current = view.current_page;
    if (view.layout == PageLayout::Single) {
        return forward ? add(current, 1) : (current > 0 ? current - 1 : 0);
    }
    if (view.two_up_cover) {
        const std::uint64_t first = current == 0 ? 0 : (current % 2 == 1 ? current : current - 1);
        if (forward) return current == 0 ? 1 : add(first, 2);
        return first >= 2 ? first - 2 : 0;
    }
    const std::uint64_t first = current - current % 2;
    if (forward) return add(first, 2);
    return first >= 2 ? first - 2 : 0;
}

void page_step(DocView& view, bool forward) {
    go_to_page(view, page_step_target(view, forward));
}

void fit_zoom(DocView& view, const std::vector<ViewPage>& pages, float width, float height) {
    view.viewport_width = width;
    view.viewport_height = height;
    float w = 1, h = 1;
    if (!pages.empty()) {
        if (view.layout == PageLayout::Single && !view.continuous &&
            view.current_page < pages.size()) {
            w = pages[view.current_page].width;
            h = pages[view.current_page].height;
        } else {
            for (const auto& page : pages) {
                w = std::max(w, page.width);
                h = std::max(h, page.height);
            }
        }
    }
    if (view.rotation % 180 == 90) std::swap(w, h);
    const float columns = view.layout == PageLayout::TwoUp ? 2.0f : 1.0f;
    const float available = std::max(width - kFitSideMargins, kFitMinWidth);
    const float by_width = (available - kSpreadGap * (columns - 1)) / (w * kPointToPixel * columns);
    const float by_height = (height - kFitTopBottom) / (h * kPointToPixel);
    float z = view.zoom;
    switch (view.fit_mode) {
        case FitMode::Width:
            z = by_width;
            break;
        case FitMode::Height:
            z = by_height;
            break;
        case FitMode::Page:
            z = std::min(by_width, by_height);
            if (std::isnan(z)) z = by_width;
            break;
        case FitMode::None:
            break;
    }
    const float previous = view.zoom;
    view.zoom = clamp_zoom(z);

    if (!view.laid_out || view.zoom_focus || view.scroll_request || view.link_anchor ||
        !(std::fabs(view.zoom - previous) > 0.0001f)) {
        return;
    }
    const float top = view.viewport_rect.min_y;
    for (const auto& entry : view.page_rects) {
        const ScreenRect& r = entry.rect;
        if (r.min_y <= top && top < r.max_y) {
            const float fy =
                r.height() > 0 ? std::clamp((top - r.min_y) / r.height(), 0.0f, 1.0f) : 0.0f;
            view.zoom_focus = ZoomFocus{entry.page, 0.5f, fy, width / 2, 0};
            return;
        }
    }
    for (const auto& entry : view.page_rects) {
        if (entry.rect.min_y >= top) {
            view.zoom_focus = ZoomFocus{entry.page, 0.5f, 0.0f, width / 2,
                                        std::max(0.0f, entry.rect.min_y - top)};
            return;
        }
    }
    if (!view.page_rects.empty()) {
        const auto& last = view.page_rects.back();
        view.zoom_focus =
            ZoomFocus{last.page, 0.5f, 1.0f, width / 2, std::max(0.0f, last.rect.max_y - top)};
        return;
    }
    view.zoom_focus = ZoomFocus{view.current_page, 0.5f, 0.0f, width / 2, 28};
}

}  // namespace desktop_ui::view
