#pragma once
// The drawing operations of the dock area, run inside `show_dock_area`: tab
// groups, tabs, panel bodies and the docked tree. Exposed for the dock area
// itself and its tests.

#include <imgui.h>
#include <imgui_internal.h>

#include <cstdint>
#include <span>
#include <vector>

#include "mardel-ui-imgui/dock_frame.h"

namespace mardel_ui_imgui {

// A group of panels, docked or floating: header with fitted tabs, overflow
// button, grip (floating only), host header actions, the active panel's body.
void draw_tab_group(DockFrame& frame, std::span<const Panel> panels, std::size_t active,
                    const DockBox& rect, bool floating);

// One tab, also used as a stack entry's header.
void draw_dock_tab(DockFrame& frame, Panel panel, const DockBox& rect, bool active,
                   const DockBox& drag_source);

void draw_panel_body(DockFrame& frame, Panel panel, const DockBox& rect);

// One node of the docked tree and its subtree; `path` holds one byte per split
// passed from the root (0 first child, 1 second).
void draw_dock_node(DockFrame& frame, const desktop_ui::DockNode& node, const DockBox& rect,
                    std::vector<std::uint8_t>& path);

// A draggable handle between two areas; returns the movement along the axis
// asked for in this frame. The interaction runs at once; `paint_splitter`
// draws it later, above what was drawn in between.
struct SplitterRequest {
    ImGuiID id = 0;
    std::string_view name;
    DockBox rect;
    ImU32 idle = 0;
    ImU32 hovered = 0;
    ImU32 active = 0;
    float grab_margin = 3;
    float step = 8;
    mardel_ui::DockAxis axis = mardel_ui::DockAxis::Horizontal;
};
struct SplitterState {
    float movement = 0;
    bool hovered = false;
    bool held = false;
};
SplitterState splitter_handle(DockFrame& frame, const SplitterRequest& request);
void paint_splitter(const SplitterRequest& request, const SplitterState& state);

// Input helpers shared by the drawing.
// Registers an interactive item at a rectangle placed by hand (not by the
// layout cursor) and keeps its id alive, so a press held on it lasts until
// the release.
bool item_add(const ImRect& bb, ImGuiID id);
bool key_pressed(ImGuiKey key, bool repeat = false);
bool has_keyboard_focus(ImGuiID id);
ImRect to_imrect(const DockBox& box);
void record_widget(DockFrame& frame, ImGuiID id, const char* role, const std::string& label,
                   const DockBox& rect, bool enabled, std::optional<bool> selected = std::nullopt,
                   std::optional<bool> checked = std::nullopt);

}  // namespace mardel_ui_imgui
