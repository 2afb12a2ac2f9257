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

// The bar's contents as the document view's find-bar area hosts them: the
// row drawn, then the requests applied to the view (close, search, step).
void find_bar_contents(desktop_ui::DocView& view, std::uint64_t page_count);

}  // namespace ui_imgui::panels
