#include "desktop-ui/canvas/page_geometry.h"

#include <algorithm>
#include <cmath>

namespace desktop_ui {
namespace {

// A divisor that is not a number stays as it is; any other is at least 0.001.
double divisor(double d) {
    return std::isnan(d) ? d : std::max(d, 0.001);
}

struct UV {
    double u, v;
};

UV r90(UV p) {
    return {p.v, 1 - p.u};
}
UV r180(UV p) {
    return {1 - p.u, 1 - p.v};
}
UV r270(UV p) {
    return {1 - p.v, p.u};
}

// Undoes a rotation (screen → page direction).
UV undo_rotation(UV p, int degrees) {
    switch (degrees) {
        case 90:
            return r90(p);
        case 180:
            return r180(p);
        case 270:
            return r270(p);
        default:
            return p;
    }
}

// Applies a rotation (page → screen direction), the inverse of the above.
UV apply_rotation(UV p, int degrees) {
    switch (degrees) {
        case 90:
            return r270(p);
        case 180:
            return r180(p);
        case 270:
            return r90(p);
        default:
            return p;
    }
}

float distance(ScreenPoint a, ScreenPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

PagePoint screen_to_page_point(const PagePlacement& placement, const PageGeometry& page,
                               ScreenPoint p) {
    const ScreenRect& r = placement.rect;
    UV uv{(double(p.x) - r.x0) / divisor(double(r.x1) - r.x0),
          (double(p.y) - r.y0) / divisor(double(r.y1) - r.y0)};
    uv = undo_rotation(uv, placement.view_rotation);
    uv.u = uv.u * placement.ref_width / divisor(page.width);
    uv.v = uv.v * placement.ref_height / divisor(page.height);
    uv = undo_rotation(uv, page.rotation);
    return {double(page.bx0) + (double(page.bx1) - page.bx0) * uv.u,
            double(page.by1) - (double(page.by1) - page.by0) * uv.v};
}

ScreenPoint page_to_screen_point(const PagePlacement& placement, const PageGeometry& page,
                                 PagePoint p) {
    const float x = static_cast<float>(p.x);
    const float y = static_cast<float>(p.y);
    UV t{(double(x) - page.bx0) / divisor(double(page.bx1) - page.bx0),
         (double(page.by1) - y) / divisor(double(page.by1) - page.by0)};
    t = apply_rotation(t, page.rotation);
    t.u = t.u * page.width / divisor(placement.ref_width);
    t.v = t.v * page.height / divisor(placement.ref_height);
    t = apply_rotation(t, placement.view_rotation);
    const ScreenRect& r = placement.rect;
    return {static_cast<float>(r.x0 + (double(r.x1) - r.x0) * t.u),
            static_cast<float>(r.y0 + (double(r.y1) - r.y0) * t.v)};
}

ScreenPoint view_to_page_point(const PageGeometry& page, float x, float y) {
    const double w = std::max(double(page.width), 0.001);
    const double h = std::max(double(page.height), 0.001);
    const UV uv = undo_rotation({x / w, y / h}, page.rotation);
    return {static_cast<float>(page.bx0 + uv.u * (double(page.bx1) - page.bx0)),
            static_cast<float>(page.by1 - uv.v * (double(page.by1) - page.by0))};
}

std::optional<CornerHit> corner_handle_at(ScreenPoint p, const ScreenRect& rect) {
    const CornerHit corners[] = {
        {{rect.x0, rect.y0}, true, true},
        {{rect.x1, rect.y0}, false, true},
        {{rect.x0, rect.y1}, true, false},
        {{rect.x1, rect.y1}, false, false},
    };
    for (const auto& c : corners) {
        if (distance(c.corner, p) <= kCornerHandleReach) return c;
    }
    return std::nullopt;
}

std::optional<HandleSides> box_handle_at(ScreenPoint p, const ScreenRect& rect) {
    const float mx = (rect.x0 + rect.x1) / 2;
    const float my = (rect.y0 + rect.y1) / 2;
    struct Handle {
        ScreenPoint at;
        HandleSides sides;
    };
    const Handle handles[] = {
        {{rect.x0, rect.y0}, {-1, -1}}, {{mx, rect.y0}, {0, -1}},     {{rect.x1, rect.y0}, {1, -1}},
        {{rect.x1, my}, {1, 0}},        {{rect.x1, rect.y1}, {1, 1}}, {{mx, rect.y1}, {0, 1}},
        {{rect.x0, rect.y1}, {-1, 1}},  {{rect.x0, my}, {-1, 0}},
    };
    for (const auto& h : handles) {
        if (distance(h.at, p) <= kCommentHandleReach) return h.sides;
    }
    return std::nullopt;
}

bool hits_any(ScreenPoint p, std::span<const ScreenRect> rects) {
    const float m = kCommentHitMargin;
    for (const auto& r : rects) {
        if (p.x >= r.x0 - m && p.x <= r.x1 + m && p.y >= r.y0 - m && p.y <= r.y1 + m) return true;
    }
    return false;
}

bool is_box_annotation(std::string_view subtype, bool is_callout) {
    if (subtype == "FreeText") return !is_callout;
    return subtype == "Ink" || subtype == "Stamp" || subtype == "Square" || subtype == "Circle";
}

}  // namespace desktop_ui
