#pragma once
// Which rectangle tool the chosen tool runs on the pages, whether the tab
// may crop, and the area the zoom or snapshot tool leaves for the frame.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/select_page_tools.h"
#include "desktop-ui/view/frame_area_tools.h"

namespace desktop_ui::page_tools {

// The rectangle tool of the frame's tool byte.
RectangleTool rectangle_tool_of(std::uint8_t tool);

// The crop command is available for the tab's document.
bool crop_allowed_in_tab(const AppState& state, std::size_t tab);

// Takes the finished zoom or snapshot area the page tools left, as the
// frame's finished drag (the frame zooms to it or copies it by its tool).
std::optional<view::FinishedDrag> take_finished_area(PageToolsState& tools);

}  // namespace desktop_ui::page_tools
