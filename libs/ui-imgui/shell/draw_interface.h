#pragma once
// The whole interface of one frame, drawn from the application state: the
// chrome above (title row with the tab strip, menu bar, mode bar), the
// docked canvas, tools and inspector panels, the chrome's overlays, the
// modal dialogs and the status toast. What the user does changes the
// state directly or runs through the services; the engine is never reached
// from here.

#include <functional>
#include <optional>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/dock_panel.h"
#include "ui-imgui/menus/main_chrome.h"
#include "ui-imgui/shell/imgui_frame_context.h"
#include "ui-imgui/view/frame_services.h"

namespace ui_imgui {

struct ShellFrame;

// Draws the docked panels into the central area (the dock area, which lives
// in a library above this one); none: the panels in their default places.
using CentralArea = std::function<void(desktop_ui::AppState&, ShellFrame&, ImVec2 min, ImVec2 max)>;

struct ShellFrame {
    desktop_ui::WidgetTreeBuilder& tree;
    ToolkitSettings& settings;
    WindowPort& window;
    ChromeMemory& chrome;
    const ChromeServices& services;
    MenuEntryKeys keys;
    CentralArea central_area = {};
    // The full document view's services; without them a tab shows its
    // first page only.
    DocumentViewServices* view = nullptr;
};

// Colours of the docked panels for the light and the dark theme.
struct PanelColours {
    ImU32 canvas;
    ImU32 panel;
    ImU32 border;
};
PanelColours panel_colours(bool dark);

// The widget id of a text id, as recorded in the widget tree.
desktop_ui::WidgetId widget_id(const char* id);

void draw_interface(desktop_ui::AppState& state, ShellFrame& frame);

// The body of one docked panel inside the rectangle.
void draw_dock_panel_body(desktop_ui::AppState& state, ShellFrame& frame, desktop_ui::PanelId panel,
                          ImVec2 min, ImVec2 max);

}  // namespace ui_imgui
