#include "desktop-ui/view/render_planner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "desktop-ui/view/render_budget.h"
#include "desktop-ui/view/render_cache.h"

namespace desktop_ui::view {

std::uint32_t scaled_side(float points, float scale) {
    const double side = std::ceil(static_cast<double>(points) * scale - 0.01);
    if (!std::isfinite(side) || side < 1) return 1;
    if (side >= 4294967295.0) return 4294967295u;
    return static_cast<std::uint32_t>(side);
}

std::uint64_t thumbnail_key(float scale) {
    return kThumbnailKeyBit | std::uint64_t{std::bit_cast<std::uint32_t>(scale)};
}

namespace {

std::uint64_t distance(std::uint64_t a, std::uint64_t b) {
    return a > b ? a - b : b - a;
}

bool is_blank(std::string_view text) {
    return text.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
}

// Cached pages sorted by distance from the current page, nearest first.
template <class Table>
std::vector<std::uint64_t> pages_by_distance(const Table& table, std::uint64_t current) {
    std::vector<std::uint64_t> pages;
    pages.reserve(table.size());
    for (const auto& entry : table) pages.push_back(entry.first);
    std::sort(pages.begin(), pages.end(), [&](std::uint64_t a, std::uint64_t b) {
        const auto da = distance(a, current), db = distance(b, current);
        return da != db ? da < db : a < b;
    });
    return pages;
}

struct Plan {
    std::unordered_set<std::uint64_t> wanted_pages;         // W
    std::unordered_set<TileKey, TileKeyHash> wanted_tiles;  // T
    std::unordered_set<std::uint64_t> tile_keys;            // K
    std::uint64_t page_bytes = 0;                           // P
    std::uint64_t tile_bytes = 0;                           // L
    std::vector<RenderRequest> main;                        // M
    std::vector<RenderRequest> deferred;                    // D
};

void plan_tile(DocView& view, Plan& plan, const RenderDemand& demand, bool priority) {
    const auto& region = *demand.region;
    const std::uint64_t total =
        saturating_add(plan.tile_bytes, image_bytes(region.width, region.height));
    if (total > (priority ? kPriorityImageLimit : kTileBudget)) return;
    const TileKey key = tile_key_of(demand);
    if (!plan.wanted_tiles.insert(key).second) return;
    plan.tile_keys.insert(demand.variant);
    plan.tile_bytes = total;
    if (view.tiles.count(key) && !view.stale_tiles.count(key)) return;
    plan.main.push_back(demand);
}

void plan_page(DocView& view, Plan& plan, const RenderDemand& demand, const ViewPage& page,
               bool priority) {
    const std::uint64_t bytes =
        image_bytes(scaled_side(page.width, demand.scale), scaled_side(page.height, demand.scale));
    const std::uint64_t total = saturating_add(plan.page_bytes, bytes);
    if (priority) {
        if (total > kPriorityImageLimit) return;
    } else if (total > kPageImageBudget || plan.wanted_pages.size() >= kMaxWantedPages) {
        return;
    }
    if (!plan.wanted_pages.insert(demand.page).second) return;
    plan.page_bytes = total;
    const auto cached = view.page_images.find(demand.page);
    if (cached != view.page_images.end() && cached->second.key == demand.variant) return;
    plan.main.push_back(demand);
}

void keep_nearest_pages(DocView& view, Plan& plan) {
    std::unordered_map<std::uint64_t, CachedImage*> candidates;
    for (auto& [page, image] : view.page_images) {
        if (!plan.wanted_pages.count(page)) candidates.emplace(page, &image);
    }
    for (std::uint64_t page : pages_by_distance(candidates, view.current_page)) {
        const std::uint64_t total =
            saturating_add(plan.page_bytes, image_bytes(*candidates.at(page)));
        if (plan.wanted_pages.size() < kMaxWantedPages && total <= kPageImageBudget) {
            plan.wanted_pages.insert(page);
            plan.page_bytes = total;
        }
    }
    std::erase_if(view.page_images,
                  [&](const auto& entry) { return !plan.wanted_pages.count(entry.first); });
    std::erase_if(view.tiles, [&](const auto& entry) {
        return !plan.wanted_tiles.count(entry.first) && plan.tile_keys.count(entry.first.key);
    });
    std::erase_if(view.stale_tiles, [&](const TileKey& key) { return !view.tiles.count(key); });
}

// Whether a visible page still lacks the image this frame asks for.
bool visible_page_waiting(const DocView& view, const std::vector<RenderRequest>& main) {
    if (view.priority_pages.empty()) return false;
    return std::any_of(main.begin(), main.end(), [&](const RenderRequest& request) {
        return (request.variant & kTopKeyBits) == 0 && view.priority_pages.count(request.page) &&
               !view.page_errors.count(request.page);
    });
}

void plan_thumbnails(DocView& view, const std::vector<ViewPage>& pages, std::uint64_t page_count,
                     float pixels_per_point, std::vector<RenderRequest>& main) {
    auto candidates = view.thumbnail_demand;
    std::stable_sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.second != b.second) return a.second;
        return a.first < b.first;
    });
    const std::uint64_t n = candidates.size();
    const std::uint64_t each =
        n <= 1 ? kThumbnailBudget : kThumbnailBudget >> std::bit_width(n - 1);
    const float display =
        std::clamp(std::isnan(pixels_per_point) ? 1.0f : pixels_per_point, 0.25f, 4.0f);
    float factor = std::min(
        display, static_cast<float>(std::sqrt(static_cast<double>(each) / 307200.0) * 0.98));
    if (std::isnan(factor)) factor = display;

    std::unordered_set<std::uint64_t> wanted;  // H
    std::uint64_t bytes_total = 0;             // N
    for (const auto& [page, on_screen] : candidates) {
        if (page >= page_count || page >= pages.size()) continue;
        const ViewPage& entry = pages[page];
        const float across = kThumbnailBoxWidth / std::max(entry.width, 1.0f);
        const float down = kThumbnailBoxHeight / std::max(entry.height, 1.0f);
        float fit = std::min(across, down);
        if (std::isnan(fit)) fit = across;
        const float scale = fit * factor;
        const std::uint64_t bytes =
            image_bytes(scaled_side(entry.width, scale), scaled_side(entry.height, scale));
        const std::uint64_t total = saturating_add(bytes_total, bytes);
        if (total > kThumbnailBudget || view.page_errors.count(page)) continue;
        wanted.insert(page);
        bytes_total = total;
        RenderRequest request;
        request.page = page;
        request.variant = thumbnail_key(scale);
        request.scale = scale;
        request.draw_flag = true;
        const auto cached = view.thumbnails.find(page);
        if (cached != view.thumbnails.end() && cached->second.key == request.variant &&
            !view.stale_thumbnails.count(page)) {
            continue;
        }
        if (view.refused_requests.count(request)) continue;
        main.push_back(request);
    }
    std::erase_if(view.thumbnails, [&](const auto& entry) { return !wanted.count(entry.first); });
    std::erase_if(view.stale_thumbnails, [&](std::uint64_t page) { return !wanted.count(page); });
}

void trim_page_texts(DocView& view) {
    if (view.page_texts.size() < kPageTextTrimAt || view.want_all_page_texts) return;
    if (view.find_open && !is_blank(view.find_searched)) return;
    std::unordered_set<std::uint64_t> kept(view.priority_pages.begin(), view.priority_pages.end());
    if (view.text_selection) kept.insert(view.text_selection->page);
    if (view.find_open) {
        for (const auto& hit : view.find_hits) kept.insert(hit.page);
    }
    std::unordered_map<std::uint64_t, int> others;
    for (const auto& [page, text] : view.page_texts) {
        if (!kept.count(page)) others.emplace(page, 0);
    }
    const auto nearest = pages_by_distance(others, view.current_page);
    for (std::size_t i = 0; i < nearest.size() && i < kPageTextsKept; ++i) kept.insert(nearest[i]);
    std::erase_if(view.page_texts, [&](const auto& entry) { return !kept.count(entry.first); });
}

}  // namespace

std::vector<RenderRequest> plan_render_requests(DocView& view, const std::vector<ViewPage>& pages,
                                                std::uint64_t page_count, float pixels_per_point) {
    const std::vector<RenderDemand> demands = std::exchange(view.render_demands, {});
    Plan plan;
    for (const RenderDemand& demand : demands) {
        if (demand.text || demand.page >= page_count) continue;
        if (demand.variant & kGridKeyBit) {
            plan.deferred.push_back(demand);
            continue;
        }
        // A page that failed to render is not asked for again until the
        // document or the cache changes; its error panel shows meanwhile.
        if (view.page_errors.count(demand.page)) continue;
        if (demand.variant & kPrintKeyBit) {
            if (!view.refused_requests.count(demand)) plan.main.push_back(demand);
            continue;
        }
        const bool priority = view.priority_pages.count(demand.page) > 0;
        if (demand.region) {
            if (view.refused_requests.count(demand)) continue;
            plan_tile(view, plan, demand, priority);
        } else if (demand.page < pages.size()) {
            if (view.refused_requests.count(demand)) continue;
            plan_page(view, plan, demand, pages[demand.page], priority);
        }
    }
    keep_nearest_pages(view, plan);
    plan.main.insert(plan.main.end(), plan.deferred.begin(), plan.deferred.end());
    if (visible_page_waiting(view, plan.main)) return std::move(plan.main);

    plan_thumbnails(view, pages, page_count, pixels_per_point, plan.main);
    trim_page_texts(view);
    for (const RenderDemand& demand : demands) {
        if (demand.text && demand.page < page_count) plan.main.push_back(demand);
    }
    return std::move(plan.main);
}

void mark_thumbnail_wanted(DocView& view, std::uint64_t page, bool on_screen) {
    if (page >= view.page_count) return;
    for (auto& [wanted, flag] : view.thumbnail_demand) {
        if (wanted == page) {
            flag = flag || on_screen;
            return;
        }
    }
    if (view.thumbnail_demand.size() < kThumbnailDemandLimit) {
        view.thumbnail_demand.emplace_back(page, on_screen);
        return;
    }
    if (!on_screen) return;
    for (auto& entry : view.thumbnail_demand) {
        if (!entry.second) {
            entry = {page, true};
            return;
        }
    }
}

}  // namespace desktop_ui::view
