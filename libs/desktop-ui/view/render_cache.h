#pragma once
// The render cache of a view: invalidation, reset and the memory figures the
// control channel reports.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// Every cached image becomes stale (still drawn, asked for again); tiles,
// grid images, page texts, errors and the pending list are dropped.
void reset_render_cache(DocView& view);

// The page's content changed in place: its images become stale and its
// text, error and timing notes are dropped.
void invalidate_page(DocView& view, std::uint64_t page);

struct RasterMemoryStats {
    std::uint64_t thumbnail_count = 0;
    std::uint64_t thumbnail_bytes = 0;
    std::uint64_t page_count = 0;
    std::uint64_t page_bytes = 0;
    std::uint64_t tile_count = 0;
    std::uint64_t tile_bytes = 0;
    std::uint64_t thumbnail_demand = 0;
    std::uint64_t pending_requests = 0;
};
RasterMemoryStats raster_memory_stats(const DocView& view);

// Failed pages with their messages, by page.
std::vector<std::pair<std::uint64_t, std::string>> page_error_list(const DocView& view);

}  // namespace desktop_ui::view
