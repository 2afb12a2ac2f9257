#include "desktop-ui/view/view_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui::view {

namespace {

struct Size {
    float w = 0, h = 0;
};

Size displayed(const DocView& view, const ViewPage& page, float s) {
    if (view.rotation % 180 == 90) return {page.height * s, page.width * s};
    return {page.width * s, page.height * s};
}

}  // namespace

ViewLayout layout_pages(const DocView& view, const std::vector<ViewPage>& pages) {
    ViewLayout layout;
    const float s = view.zoom * kPointToPixel;
    const std::uint64_t count = pages.size();
    const std::uint64_t current =
        count > 0 ? std::min<std::uint64_t>(view.current_page, count - 1) : 0;
    const bool two_up = view.layout == PageLayout::TwoUp;

    float widest = 0;
    if (count > 0) {
        if (!two_up && !view.continuous) {
            widest = displayed(view, pages[current], s).w;
        } else {
            for (const auto& page : pages) widest = std::max(widest, displayed(view, page, s).w);
        }
    }
    const float columns = two_up ? 2.0f : 1.0f;
    layout.content_width = std::max(view.viewport_width, columns * widest + kLayoutSideMargins);

    layout.page_rects.reserve(count);
    float y = kLayoutTopMargin;
    if (!two_up) {
        for (const auto& page : pages) {
            const Size size = displayed(view, page, s);
            const float x = std::max(kLayoutMinLeft, (layout.content_width - size.w) * 0.5f);
            layout.page_rects.push_back({x, y, x + size.w, y + size.h});
            y += size.h + kLayoutGap;
        }
    } else {
        std::uint64_t first = 0;
        bool first_row = true;
        while (first < count) {
            const std::uint64_t in_row = (first_row && view.two_up_cover) ? 1 : 2;
            const std::uint64_t end = std::min(count, first + in_row);
            float row_h = 0, row_w = 0;
            for (std::uint64_t p = first; p < end; ++p) {
                const Size size = displayed(view, pages[p], s);
                row_h = std::max(row_h, size.h);
                row_w += size.w + (p > first ? kLayoutGap : 0);
            }
            float x = (first_row && view.two_up_cover)
                          ? std::max(kLayoutMinLeft, layout.content_width * 0.5f + 7)
                          : std::max(kLayoutMinLeft, (layout.content_width - row_w) * 0.5f);
            for (std::uint64_t p = first; p < end; ++p) {
                const Size size = displayed(view, pages[p], s);
                const float top = y + (row_h - size.h) * 0.5f;
                layout.page_rects.push_back({x, top, x + size.w, top + size.h});
                x += size.w + kLayoutGap;
            }
            y += row_h + kLayoutGap;
            first = end;
            first_row = false;
        }
    }

    if (count > 0) {
        if (!two_up) {
            layout.visible_pages = {current};
        } else if (view.two_up_cover && current == 0) {
            layout.visible_pages = {0};
        } else {
            const std::uint64_t p =
                view.two_up_cover ? current + (current % 2) - 1 : current - current % 2;
            layout.visible_pages = {p};
            if (p < count - 1) layout.visible_pages.push_back(p + 1);
        }
    }

    if (view.continuous) {
        layout.band_top = 0;
        layout.band_height = count > 0 ? layout.page_rects.back().max_y + kLayoutTopMargin : 0;
    } else if (!layout.visible_pages.empty()) {
        float top = std::numeric_limits<float>::infinity(), bottom = -top;
        for (std::uint64_t p : layout.visible_pages) {
            top = std::min(top, layout.page_rects[p].min_y);
            bottom = std::max(bottom, layout.page_rects[p].max_y);
        }
        layout.band_top = top - kLayoutTopMargin;
        layout.band_height = bottom - top + 2 * kLayoutTopMargin;
    }
    return layout;
}

bool wheel_turn_allowed(const DocView& view, const ViewLayout& layout, const WheelGate& gate) {
    return !view.continuous && gate.available_height + 1 >= layout.band_height &&
           !gate.panning_involved && gate.accepts_input && gate.pointer_over_view;
}

ScrollForce take_position_requests(DocView& view, const ViewLayout& layout, float visible_width,
                                   float visible_height) {
    ScrollForce force;
    if (!view.laid_out) {
        force = {0.0f, 0.0f};
        view.laid_out = true;
    }
    const auto rect_of = [&](std::uint64_t page) -> const ScreenRect* {
        if (layout.page_rects.empty()) return nullptr;
        return &layout.page_rects[std::min<std::uint64_t>(page, layout.page_rects.size() - 1)];
    };
    if (view.zoom_focus) {
        const ZoomFocus focus = *view.zoom_focus;
        view.zoom_focus.reset();
        if (const ScreenRect* r = rect_of(focus.page)) {
            force.x = std::max(0.0f, r->min_x + focus.fx * r->width() - focus.offset_x);
            force.y = std::max(
                0.0f, r->min_y - layout.band_top + focus.fy * r->height() - focus.offset_y);
        }
    } else if (view.scroll_request) {
        const ScrollRequest request = *view.scroll_request;
        view.scroll_request.reset();
        if (const ScreenRect* r = rect_of(request.page)) {
            force.y = std::max(
                0.0f, r->min_y - layout.band_top - kLayoutGap + request.fraction * r->height());
        }
    }
    if (view.link_anchor) {
        const LinkAnchor anchor = *view.link_anchor;
        view.link_anchor.reset();
        if (const ScreenRect* r = rect_of(anchor.page)) {
            if (anchor.fx) {
                force.x =
                    std::min(std::max(layout.content_width - visible_width, 0.0f),
                             std::max(r->min_x + *anchor.fx * r->width() - anchor.offset_x, 0.0f));
            }
            if (anchor.fy) {
                force.y = std::min(std::max(layout.band_height - visible_height, 0.0f),
                                   std::max(r->min_y - layout.band_top + *anchor.fy * r->height() -
                                                anchor.offset_y,
                                            0.0f));
            }
        }
    }
    return force;
}

std::uint64_t render_scale_key(float render_scale) {
    const double scaled = std::round(static_cast<double>(render_scale) * 65536.0);
    if (!(scaled > 0)) return 0;
    if (scaled >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(scaled);
}

bool update_render_scale(DocView& view, float pixels_per_logical, double now) {
    const float scale = pixels_per_logical * view.zoom * kPointToPixel;
    view.render_scale_key = render_scale_key(scale);
    if (!(std::fabs(scale - view.render_scale) > 1.1920929e-7f)) return false;
    view.render_scale = scale;
    view.render_settle_until = now + kRenderSettleSeconds;
    return true;
}

void write_scroll_back(DocView& view, ScreenRect visible, std::optional<std::uint64_t> first_drawn,
                       float scroll_y, float content_height) {
    view.viewport_rect = visible;
    if (!first_drawn) {
        view.scroll_edges.at_top = EdgeState::Unknown;
        return;
    }
    view.scroll_edges.first_page = *first_drawn;
    if (view.continuous) {
        view.scroll_edges.at_top = EdgeState::Unknown;
        return;
    }
    view.scroll_edges.at_top = scroll_y <= 15 ? EdgeState::Yes : EdgeState::No;
    view.scroll_edges.at_bottom = scroll_y >= std::max(content_height - visible.height(), 0.0f) - 1;
}

}  // namespace desktop_ui::view
