#pragma once
// The central area's docking every frame: the application's dock style,
// the stored workspace checked and drawn, and the user's operations applied
// through the docking request.

#include <imgui.h>

#include "desktop-ui/app/app_state.h"
#include "mardel-ui-imgui/dock_area.h"

namespace mardel_ui_imgui {

// The seven theme colours the dock area takes.
struct DockTheme {
    ImU32 stroke;
    ImU32 background;
    ImU32 body_background;
    ImU32 selected;
    ImU32 text;
    ImU32 secondary_text;
    ImU32 accent;
    static DockTheme light();
    static DockTheme dark();
};

// The toolkit's default dock style with the application's changes: 12-point
// labels in `label_font`, translated label texts, panels at least 96 points,
// a 1-point stroke and the theme's colours.
DockStyle application_dock_style(const DockTheme& theme, ImFont* label_font);

struct DockPanelAreaParams {
    DockBox area;
    DockBox screen;
    bool window_focused = true;
    std::optional<Panel> focus_panel;
    ImFont* label_font = nullptr;
    desktop_ui::WidgetTreeBuilder* widgets = nullptr;
};

// The toolkit id of the application's dock area.
ImGuiID application_dock_id();

void dock_panel_area(desktop_ui::AppState& state, const DockPanelAreaParams& params,
                     const DockTheme& theme, PanelViewer& viewer, DockMemory& memory);

}  // namespace mardel_ui_imgui
