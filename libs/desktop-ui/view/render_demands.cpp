#include "desktop-ui/view/render_demands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_set>

namespace desktop_ui::view {

namespace {

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

void prune_tiles(DocView& view, const std::vector<RenderRequest>& demands) {
    std::unordered_set<std::uint64_t> pages_with_tile_demands;
    for (const auto& demand : demands) {
        if (demand.region) pages_with_tile_demands.insert(demand.page);
    }
    std::erase_if(view.tiles, [&](const auto& entry) {
        const TileKey& key = entry.first;
        if (distance(key.page, view.current_page) > 2) return true;
        if (key.key == view.render_scale_key) return false;
        return !pages_with_tile_demands.count(key.page);
    });

    std::vector<std::pair<double, TileKey>> old;
    for (const auto& [key, tile] : view.tiles) {
        if (key.key == view.render_scale_key) continue;
        const double ratio = (static_cast<double>(key.key) / 65536.0) / view.render_scale;
        double d = std::fabs(std::log(ratio));
        if (std::isnan(d)) d = std::numeric_limits<double>::infinity();
        old.emplace_back(d, key);
    }
    if (old.size() <= kOldTileLimit) return;
    std::nth_element(old.begin(), old.begin() + kOldTileLimit, old.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto it = old.begin() + kOldTileLimit; it != old.end(); ++it) view.tiles.erase(it->second);
}

bool has_tile_of(const DocView& view, std::uint64_t page, std::optional<std::uint64_t> key) {
    for (const auto& [tile, image] : view.tiles) {
        if (tile.page == page && (!key || tile.key == *key)) return true;
    }
    return false;
}

// While zooming or moving the pointer, a slow page that shows some image is
// not rendered again.
bool kept_while_settling(const DocView& view, const RenderRequest& demand) {
    if (view.slow_pages.empty() || !view.slow_pages.count(demand.page)) return true;
    const bool has_page = view.page_images.count(demand.page) > 0;
    if (demand.region) {
        return !has_tile_of(view, demand.page, demand.variant) && !has_page &&
               !has_tile_of(view, demand.page, std::nullopt);
    }
    if (demand.variant == view.render_scale_key) return !has_page;
    return true;
}

}  // namespace

std::optional<double> fill_render_demands(DocView& view, const DemandFrame& frame) {
    std::optional<double> repaint;
    const float dx = frame.pointer_x - view.pointer_last_x;
    const float dy = frame.pointer_y - view.pointer_last_y;
    if (std::sqrt(dx * dx + dy * dy) > kPointerMoveThreshold) {
        view.pointer_settle_until = frame.now + kPointerSettleSeconds;
        repaint = kPointerSettleRepaint;
    }
    view.pointer_last_x = frame.pointer_x;
    view.pointer_last_y = frame.pointer_y;

    const std::unordered_set<std::uint64_t> visible(frame.visible_pages.begin(),
                                                    frame.visible_pages.end());
    std::vector<RenderRequest> demands = frame.canvas_demands;
    std::stable_sort(demands.begin(), demands.end(), [&](const auto& a, const auto& b) {
        const bool va = visible.count(a.page), vb = visible.count(b.page);
        if (va != vb) return va;
        const auto da = distance(a.page, view.current_page),
                   db = distance(b.page, view.current_page);
        if (da != db) return da < db;
        return !a.region && b.region;
    });
    prune_tiles(view, demands);

    std::vector<RenderDemand> out;
    out.reserve(demands.size());
    for (RenderRequest demand : demands) {
        demand.text = false;
        demand.draw_flag = !demand.region && !(demand.scale == view.render_scale &&
                                               demand.variant == view.render_scale_key);
        out.push_back(demand);
    }
    if (view.render_settle_until > frame.now || view.pointer_settle_until > frame.now) {
        std::erase_if(out, [&](const RenderDemand& d) { return !kept_while_settling(view, d); });
    }

    std::unordered_set<std::uint64_t> listed;
    const auto wants_text = [&](std::uint64_t page) {
        return !view.page_texts.count(page) && !view.text_failed_pages.count(page) &&
               !listed.count(page);
    };
    const auto add_text = [&](std::uint64_t page) {
        listed.insert(page);
        RenderDemand demand;
        demand.page = page;
        demand.variant = kTextKey;
        demand.scale = 1.0f;
        demand.text = true;
        out.push_back(demand);
    };
    if (!frame.hand_tool) {
        for (std::uint64_t page : frame.visible_pages) {
            if (wants_text(page)) add_text(page);
        }
    }
    if (view.want_all_page_texts || (view.find_open && !is_blank(view.find_searched))) {
        for (std::uint64_t i = 0; i < view.page_count; ++i) {
            const std::uint64_t page = (view.current_page + i) % view.page_count;
            if (wants_text(page)) add_text(page);
        }
    }
    view.render_demands = std::move(out);
    view.priority_pages = visible;
    return repaint;
}

std::vector<RenderRequest> whole_page_demands(const DocView& view,
                                              const std::vector<std::uint64_t>& pages) {
    std::vector<RenderRequest> demands;
    for (std::uint64_t page : pages) {
        RenderRequest demand;
        demand.page = page;
        demand.variant = view.render_scale_key;
        demand.scale = view.render_scale;
        demands.push_back(demand);
    }
    return demands;
}

}  // namespace desktop_ui::view
