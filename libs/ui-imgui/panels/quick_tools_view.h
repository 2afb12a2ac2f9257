#pragma once
// The quick tools bar over the page canvas.

#include <imgui.h>

#include <optional>
#include <string>

namespace desktop_ui {
struct AppState;
}

namespace ui_imgui::panels {

// Draws the column into the current window; select and hand change the tool
// at once, other choices come back as the command to run.
std::optional<std::string> quick_tools_bar(desktop_ui::AppState& state);

// The framed floating area at the canvas's top-left corner (14 points in),
// at most the canvas height less 40 points tall, holding the column.
std::optional<std::string> quick_tools_overlay(desktop_ui::AppState& state, ImVec2 canvas_min,
                                               ImVec2 canvas_max);

}  // namespace ui_imgui::panels
