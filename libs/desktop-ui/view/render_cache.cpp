#include "desktop-ui/view/render_cache.h"

#include <limits>

namespace desktop_ui::view {

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t sum = a + b;
    return sum < a ? std::numeric_limits<std::uint64_t>::max() : sum;
}

std::uint64_t image_bytes(std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    if (width == 0 || height == 0) return 0;
    if (width > max / height) return max;
    const std::uint64_t pixels = width * height;
    return pixels > max / 4 ? max : pixels * 4;
}

void reset_render_cache(DocView& view) {
    for (auto& [page, image] : view.page_images) image.key = kStaleKey;
    for (auto& [page, image] : view.print_previews) image.key = kStaleKey;
    for (const auto& [page, image] : view.thumbnails) view.stale_thumbnails.insert(page);
    view.grid_images.clear();
    view.tiles.clear();
    view.stale_tiles.clear();
    view.changed_fields.clear();
    view.page_texts.clear();
    view.text_failed_pages.clear();
    view.page_errors.clear();
    view.slow_pages.clear();
    view.awaited_pages.clear();
    view.pending_requests.clear();
    view.refused_requests.clear();
    view.text_selection.reset();
    if (view.find_open) {
        view.find_hits.clear();
        view.find_current.reset();
    }
}

void invalidate_page(DocView& view, std::uint64_t page) {
    if (auto it = view.page_images.find(page); it != view.page_images.end()) {
        it->second.key = kStaleKey;
    }
    if (auto it = view.print_previews.find(page); it != view.print_previews.end()) {
        it->second.key = kStaleKey;
    }
    if (view.thumbnails.count(page)) view.stale_thumbnails.insert(page);

    std::uint64_t current = view.render_scale_key;
    if (current == 0) {
        for (const auto& [key, tile] : view.tiles) {
            if (key.page == page && key.key > current) current = key.key;
        }
    }
    std::erase_if(view.tiles, [&](const auto& entry) {
        return entry.first.page == page && entry.first.key != current;
    });
    std::erase_if(view.stale_tiles,
                  [&](const TileKey& key) { return key.page == page && key.key != current; });
    for (const auto& [key, tile] : view.tiles) {
        if (key.page == page) view.stale_tiles.insert(key);
    }

    view.slow_pages.erase(page);
    view.text_failed_pages.erase(page);
    view.page_texts.erase(page);
    view.page_errors.erase(page);
    view.pending_requests.clear();
    std::erase_if(view.refused_requests,
                  [&](const RenderRequest& request) { return request.page == page; });
    if (view.text_selection && view.text_selection->page == page) view.text_selection.reset();
}

RasterMemoryStats raster_memory_stats(const DocView& view) {
    RasterMemoryStats stats;
    stats.thumbnail_count = view.thumbnails.size();
    for (const auto& [page, image] : view.thumbnails) {
        stats.thumbnail_bytes = saturating_add(stats.thumbnail_bytes, image_bytes(image));
    }
    stats.page_count = view.page_images.size();
    for (const auto& [page, image] : view.page_images) {
        stats.page_bytes = saturating_add(stats.page_bytes, image_bytes(image));
    }
    stats.tile_count = view.tiles.size();
    for (const auto& [key, image] : view.tiles) {
        stats.tile_bytes = saturating_add(stats.tile_bytes, image_bytes(image));
    }
    stats.thumbnail_demand = view.thumbnail_demand.size();
    stats.pending_requests = view.pending_requests.size();
    return stats;
}

std::vector<std::pair<std::uint64_t, std::string>> page_error_list(const DocView& view) {
    return {view.page_errors.begin(), view.page_errors.end()};
}

}  // namespace desktop_ui::view
