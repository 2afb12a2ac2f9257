#pragma once
// The floating find bar over the document view: search icon, query field,
// match counter, previous and next, the options popup and close.

#include <imgui.h>

#include <cstdint>

#include "desktop-ui/panels/find_bar_model.h"

namespace ui_imgui::panels {

// Draws the bar's row into the current window; edits the view's query and
// options and returns the frame's requests (applied by the document view
// after drawing with apply_find_bar_requests).
desktop_ui::FindBarRequests find_bar(desktop_ui::DocView& view, std::uint64_t searched_pages,
                                     std::uint64_t page_count);

// Places the bar in its overlay at the top-right corner of the page area
// (18 points in, 12 down), framed, when the view's find state is open and
// not shown in the Search panel; then applies the requests.
void find_bar_overlay(desktop_ui::DocView& view, ImVec2 area_min, ImVec2 area_max,
                      std::uint64_t searched_pages, std::uint64_t page_count);

}  // namespace ui_imgui::panels
