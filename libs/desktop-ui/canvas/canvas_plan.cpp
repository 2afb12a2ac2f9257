#include "desktop-ui/canvas/canvas_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop_ui {
namespace {

struct UV {
    float u, v;
};

// Unrotated page fractions → fractions of the rotated rectangle on screen.
UV to_screen(UV p, std::uint16_t rotation) {
    switch (rotation) {
        case 90:
            return {1 - p.v, p.u};
        case 180:
            return {1 - p.u, 1 - p.v};
        case 270:
            return {p.v, 1 - p.u};
        default:
            return p;
    }
}

// The inverse of to_screen.
UV to_page(UV p, std::uint16_t rotation) {
    switch (rotation) {
        case 90:
            return {p.v, 1 - p.u};
        case 180:
            return {1 - p.u, 1 - p.v};
        case 270:
            return {1 - p.v, p.u};
        default:
            return p;
    }
}

float clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

std::uint64_t scale_key_of(double scale) {
    const double v = std::round(scale * 65536.0);
    if (!(v > 0)) return 0;
    if (v >= 18446744073709551615.0) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(v);
}

double scale_of_key(std::uint64_t key) {
    return static_cast<double>(key) / 65536.0;
}

bool rects_meet(const ScreenRect& a, const ScreenRect& b) {
    return a.x1 >= b.x0 && a.x0 <= b.x1 && a.y1 >= b.y0 && a.y0 <= b.y1;
}

ScreenRect grown(const ScreenRect& r, float by) {
    return {r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by};
}

ScreenRect intersection(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

float snap_to_pixel(float value, float pixels_per_point) {
    if (!(pixels_per_point > 0)) return value;
    return std::round(value * pixels_per_point) / pixels_per_point;
}

ScreenRect place_page(const ScreenRect& layout, ScreenPoint origin, float pixels_per_point) {
    const float x = snap_to_pixel(origin.x + layout.x0, pixels_per_point);
    const float y = snap_to_pixel(origin.y + layout.y0, pixels_per_point);
    return {x, y, x + (layout.x1 - layout.x0), y + (layout.y1 - layout.y0)};
}

void CurrentPageChooser::observe(std::uint64_t page, const ScreenRect& r, const ScreenRect& v) {
    const float h = std::min(r.y1, v.y1) - std::max(r.y0, v.y0);
    if (page == current_) {
        current_visible_ = h;
        current_full_ = r.y1 - r.y0;
    }
    if (h > best_ + 0.5f) {
        candidate_ = page;
        best_ = h;
    }
}

std::uint64_t CurrentPageChooser::choose() const {
    const float c = current_visible_;
    const float f = current_full_.value_or(std::numeric_limits<float>::infinity());
    if (c >= best_ - 0.5f || c >= f - 0.5f) return current_;
    return candidate_;
}

WholePagePlan plan_whole_page(const WholePageInputs& in) {
    WholePagePlan plan;
    const float w = std::max(in.page_width, 1.0f);
    const float h = std::max(in.page_height, 1.0f);
    const double side = std::max(w, h);
    const double limit = std::min<std::uint32_t>(in.max_texture_side, kWholePageLimit);
    plan.oversized = in.render_scale * side > limit;

    std::uint64_t key = in.scale_key;
    double scale = in.render_scale;
    if (plan.oversized) {
        scale = std::min<std::uint32_t>(in.max_texture_side, kCappedPageSide) / side;
        key = scale_key_of(scale);
    }
    const std::uint64_t wanted_key = key;
    if (plan.oversized && in.image && in.image->scale_key != kUnknownScaleKey &&
        scale_of_key(in.image->scale_key) >= scale) {
        key = in.image->scale_key;
        scale = scale_of_key(key);
    }
    plan.want = RenderWant{in.page, key, static_cast<float>(scale), false, 0, 0, 0, 0};

    if (in.image && !plan.oversized && in.image->scale_key == wanted_key) {
        plan.draw_exact = true;
        const float ppp = in.pixels_per_point > 0 ? in.pixels_per_point : 1.0f;
        plan.exact_width = static_cast<float>(in.image->width) / ppp;
        plan.exact_height = static_cast<float>(in.image->height) / ppp;
        if (in.view_rotation == 90 || in.view_rotation == 270)
            std::swap(plan.exact_width, plan.exact_height);
    }
    return plan;
}

std::array<ScreenPoint, 4> fraction_quad(const ScreenRect& r, const PageFractions& part,
                                         std::uint16_t rotation) {
    const UV corners[4] = {
        {part.x0, part.y0}, {part.x1, part.y0}, {part.x1, part.y1}, {part.x0, part.y1}};
    std::array<ScreenPoint, 4> out;
    for (int i = 0; i < 4; ++i) {
        const UV s = to_screen(corners[i], rotation);
        out[i] = {r.x0 + (r.x1 - r.x0) * s.u, r.y0 + (r.y1 - r.y0) * s.v};
    }
    return out;
}

PageFractions visible_fractions(const ScreenRect& r, const ScreenRect& viewport,
                                std::uint16_t rotation) {
    const ScreenRect i = intersection(r, viewport);
    const float w = std::max(r.x1 - r.x0, 1e-6f);
    const float h = std::max(r.y1 - r.y0, 1e-6f);
    const UV a = to_page({(i.x0 - r.x0) / w, (i.y0 - r.y0) / h}, rotation);
    const UV b = to_page({(i.x1 - r.x0) / w, (i.y1 - r.y0) / h}, rotation);
    return {clamp01(std::min(a.u, b.u)), clamp01(std::min(a.v, b.v)), clamp01(std::max(a.u, b.u)),
            clamp01(std::max(a.v, b.v))};
}

std::uint32_t pixel_extent(double scale, float side) {
    const double v = std::ceil(scale * side - 0.01);
    if (!(v >= 1)) return 1;
    if (v >= 4294967295.0) return std::numeric_limits<std::uint32_t>::max();
    return static_cast<std::uint32_t>(v);
}

std::uint32_t tile_side(double s, std::uint32_t width_px, std::uint32_t height_px,
                        std::uint32_t max_texture_side) {
    double t = kBaseTileSide;
    if (s > 0 && std::isnormal(s)) {
        const double quarter =
            std::min(std::ceil(std::max(width_px, height_px) / 4.0), double(kMaxTileSide));
        const double by_scale =
            std::clamp(s / 6.0 * 1024.0, double(kBaseTileSide), double(kMaxTileSide));
        t = std::max(quarter, by_scale);
    }
    t = std::min(t, double(max_texture_side));
    t = std::max(t, double(kMinTileSide));
    return static_cast<std::uint32_t>(t);
}

std::vector<TileSlot> visible_tiles(const PageFractions& f, std::uint32_t width_px,
                                    std::uint32_t height_px, std::uint32_t side) {
    const std::int64_t W = width_px, H = height_px, T = std::max<std::uint32_t>(side, 1);
    const std::int64_t x0 = static_cast<std::int64_t>(std::floor(double(W) * f.x0));
    const std::int64_t x1 =
        std::min<std::int64_t>(W, static_cast<std::int64_t>(std::ceil(double(W) * f.x1)));
    const std::int64_t y0 = static_cast<std::int64_t>(std::floor(double(H) * f.y0));
    const std::int64_t y1 =
        std::min<std::int64_t>(H, static_cast<std::int64_t>(std::ceil(double(H) * f.y1)));
    const std::int64_t cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    struct Entry {
        std::int64_t distance;
        TileSlot slot;
    };
    std::vector<Entry> entries;
    for (std::int64_t row = y0 / T; row <= std::max<std::int64_t>(y1 - 1, 0) / T; ++row) {
        for (std::int64_t col = x0 / T; col <= std::max<std::int64_t>(x1 - 1, 0) / T; ++col) {
            const std::int64_t tw = std::min(T, W - col * T);
            const std::int64_t th = std::min(T, H - row * T);
            if (tw <= 0 || th <= 0) continue;
            const std::int64_t d =
                std::llabs(col * T + T / 2 - cx) + std::llabs(row * T + T / 2 - cy);
            entries.push_back(
                {d,
                 TileSlot{static_cast<std::uint32_t>(col * T), static_cast<std::uint32_t>(row * T),
                          static_cast<std::uint32_t>(tw), static_cast<std::uint32_t>(th)}});
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.distance < b.distance; });
    std::vector<TileSlot> out;
    out.reserve(entries.size());
    for (const auto& e : entries) out.push_back(e.slot);
    return out;
}

std::vector<StaleTile> order_stale_tiles(std::vector<StaleTile> tiles, std::uint64_t current_key,
                                         double s) {
    std::erase_if(tiles, [&](const StaleTile& t) { return t.scale_key == current_key; });
    auto distance = [&](const StaleTile& t) {
        return std::fabs(std::log(scale_of_key(t.scale_key) / s));
    };
    std::stable_sort(tiles.begin(), tiles.end(), [&](const StaleTile& a, const StaleTile& b) {
        return distance(a) > distance(b);
    });
    return tiles;
}

PageFractions stale_tile_fractions(const StaleTile& t, float page_width, float page_height) {
    const double scale = scale_of_key(t.scale_key);
    const float wt = static_cast<float>(pixel_extent(scale, std::max(page_width, 1.0f)));
    const float ht = static_cast<float>(pixel_extent(scale, std::max(page_height, 1.0f)));
    return {t.x / wt, t.y / ht, (t.x + t.width) / wt, (t.y + t.height) / ht};
}

std::string_view placeholder_text(double elapsed_seconds) {
    return elapsed_seconds > kSlowRenderSeconds
               ? "Still rendering — this page is unusually complex…"
               : "Rendering…";
}

CanvasRgb border_colour(CanvasRgb c) {
    auto ch = [](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(v * 0.8f + 0.5f, 0.0f, 255.0f));
    };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

}  // namespace desktop_ui
