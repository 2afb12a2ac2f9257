#include "desktop-ui/canvas/canvas_frame.h"

#include <algorithm>

namespace desktop_ui {
namespace {

void plan_tiles(const CanvasFrameInputs& in, const CanvasTables& tables, const CanvasPage& page,
                PageDraw& draw, std::vector<RenderWant>& wants) {
    const double s = in.render_scale;
    const float w = std::max(page.width, 1.0f);
    const float h = std::max(page.height, 1.0f);
    const std::uint32_t W = pixel_extent(s, w);
    const std::uint32_t H = pixel_extent(s, h);
    const std::uint32_t T = tile_side(s, W, H, in.max_texture_side);
    const PageFractions visible = visible_fractions(draw.rect, in.viewport, in.view_rotation);

    std::vector<StaleTile> all = tables.tiles ? tables.tiles(draw.page) : std::vector<StaleTile>{};
    for (const auto& tile : order_stale_tiles(all, in.scale_key, s)) {
        draw.tiles.push_back({tile.scale_key, tile.x, tile.y, stale_tile_fractions(tile, w, h)});
    }
    for (const auto& slot : visible_tiles(visible, W, H, T)) {
        wants.push_back({draw.page, in.scale_key, static_cast<float>(s), true, slot.x, slot.y,
                         slot.width, slot.height});
        const bool present = std::any_of(all.begin(), all.end(), [&](const StaleTile& t) {
            return t.scale_key == in.scale_key && t.x == slot.x && t.y == slot.y;
        });
        if (!present) continue;
        draw.tiles.push_back({in.scale_key,
                              slot.x,
                              slot.y,
                              {float(slot.x) / W, float(slot.y) / H, float(slot.x + slot.width) / W,
                               float(slot.y + slot.height) / H}});
    }
}

}  // namespace

CanvasFramePlan plan_canvas_frame(const CanvasFrameInputs& in, const CanvasTables& tables) {
    CanvasFramePlan plan;
    const ScreenRect margin = grown(in.viewport, kCanvasMargin);
    CurrentPageChooser chooser(in.current_page);
    for (const std::uint64_t index : in.candidates) {
        if (index >= in.layout.size() || index >= in.pages.size()) continue;
        PageDraw draw;
        draw.page = index;
        draw.rect = place_page(in.layout[index], in.origin, in.pixels_per_point);
        if (!rects_meet(draw.rect, margin)) continue;
        draw.visible = rects_meet(draw.rect, in.viewport);
        if (draw.visible) {
            plan.result.visible_pages.push_back(index);
            plan.visible_rects.emplace_back(index, draw.rect);
        }
        chooser.observe(index, draw.rect, in.viewport);

        const CanvasPage& page = in.pages[index];
        if (const std::string* error = tables.page_error ? tables.page_error(index) : nullptr) {
            draw.content = PageContent::Error;
            draw.error = error;
            plan.pages.push_back(std::move(draw));
            continue;
        }
        WholePageInputs whole;
        whole.page = index;
        whole.page_width = page.width;
        whole.page_height = page.height;
        whole.render_scale = in.render_scale;
        whole.scale_key = in.scale_key;
        whole.max_texture_side = in.max_texture_side;
        whole.pixels_per_point = in.pixels_per_point;
        whole.view_rotation = in.view_rotation;
        if (tables.page_image) whole.image = tables.page_image(index);
        const WholePagePlan whole_plan = plan_whole_page(whole);
        plan.result.wants.push_back(whole_plan.want);
        if (whole.image) {
            draw.content = PageContent::Image;
            draw.exact = whole_plan.draw_exact;
            draw.exact_width = whole_plan.exact_width;
            draw.exact_height = whole_plan.exact_height;
        } else {
            draw.content = PageContent::Placeholder;
            const double first = tables.first_seen ? tables.first_seen(index, in.now) : in.now;
            draw.placeholder_elapsed = in.now - first;
        }
        if (draw.visible && whole_plan.oversized)
            plan_tiles(in, tables, page, draw, plan.result.wants);
        plan.pages.push_back(std::move(draw));
    }
    plan.current_page = chooser.choose();
    return plan;
}

}  // namespace desktop_ui
