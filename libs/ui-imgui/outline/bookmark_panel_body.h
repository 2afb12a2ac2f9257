#pragma once
// The Bookmarks side panel's body: the document's outline as tree rows,
// with the rows' requests handed to the inspector's slots. The inspector's
// body hook calls it with the active view's page.

#include <cstdint>
#include <string_view>

#include "desktop-ui/workspace_mode.h"
#include "ui-imgui/panels/side_panel_view.h"

namespace ui_imgui::outline {

// Draws the rows for the Bookmarks panel into the current window; false for
// any other panel (the inspector then shows its placeholder).
bool bookmark_panel_body(desktop_ui::SidePanel panel, desktop_ui::AppDocument& document,
                         panels::InspectorSlots& slots, std::string_view folded_query,
                         std::uint64_t current_page);

}  // namespace ui_imgui::outline
