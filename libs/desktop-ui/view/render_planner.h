#pragma once
// The per-frame planner of a view's render cache: turns the frame's render
// demands and thumbnail demand into the ordered list of requests the tab
// wants, keeps the cache within its budgets and evicts what is no longer
// wanted. It never renders and never waits.

#include <cstdint>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui::view {

// Requests in priority order: the pages and tiles on screen first, then
// organise-grid images, thumbnails and page texts. Takes `render_demands`.
std::vector<RenderRequest> plan_render_requests(DocView& view, const std::vector<ViewPage>& pages,
                                                std::uint64_t page_count, float pixels_per_point);

// A thumbnail of `page` is wanted this frame; `on_screen` ranks it first.
void mark_thumbnail_wanted(DocView& view, std::uint64_t page, bool on_screen);

// Pixel size of a page drawn at `scale` device pixels per point.
std::uint32_t scaled_side(float points, float scale);

// The key of a thumbnail at `scale`.
std::uint64_t thumbnail_key(float scale);

}  // namespace desktop_ui::view
