#pragma once
// The quick tools bar over the page canvas.

#include <imgui.h>

#include <optional>
#include <string>

namespace desktop_ui {
struct AppState;
}

namespace ui_imgui::panels {

// Draws the column into the current window (the document view's quick-bar
// area hosts it); select and hand change the tool at once, other choices
// come back as the command to run.
std::optional<std::string> quick_tools_bar(desktop_ui::AppState& state);

}  // namespace ui_imgui::panels
