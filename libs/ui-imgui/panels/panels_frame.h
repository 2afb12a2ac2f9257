#pragma once
// The home page and the inspector as the window's frame places them: each
// in its rectangle, with the memory they keep between frames and their
// follow-ups handed to the application (open a file, queue a command, show
// a status).

#include <imgui.h>

#include <functional>
#include <optional>
#include <string>

#include "desktop-ui/panels/home_folders.h"
#include "ui-imgui/panels/side_panel_view.h"

namespace desktop_ui {
struct AppState;
}

namespace ui_imgui::panels {

struct PanelsMemory {
    desktop_ui::FolderScanState folders;
    SidePanelMemory side;
};

// One window per process: its panels' memory.
PanelsMemory& panels_memory();

// The home page in a scroll area filling the rectangle (margins 36 at the
// sides, 28 at top and bottom). `repaint` asks for a frame after so many
// seconds, so that a folder scan's result shows without input.
void draw_home_area(desktop_ui::AppState& state, ImVec2 min, ImVec2 max,
                    const std::function<void(double)>& repaint);

// The rail (48 points wide, at the trailing edge) for the active document
// tab, with the document toolbar at its foot; a command the toolbar's menu
// chose is queued. `inspector_visible`: the docking layout shows the
// inspector. Nothing without an active document tab.
void draw_rail_area(
    desktop_ui::AppState& state, ImVec2 min, ImVec2 max, bool inspector_visible,
    std::function<std::optional<std::string>(const desktop_ui::DocView&)> page_display_menu = {});

// The inspector: the side panel host in a frame filling the rectangle.
// Asks the window for another frame after this many seconds.
using RepaintRequest = std::function<void(double seconds)>;

void draw_inspector_area(desktop_ui::AppState& state, ImVec2 min, ImVec2 max,
                         const BodyHook& other_bodies = {}, const RepaintRequest& repaint = {});

}  // namespace ui_imgui::panels
