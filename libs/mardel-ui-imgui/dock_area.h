#pragma once
// The dock area, run once per frame inside a window of the host: the docked
// tree, every floating group as an undecorated window of its own, resizing of
// floating groups and drag and drop of tabs between groups with a preview. It
// never changes the layout it is given: it returns the docking operations the
// user asked for this frame, and the host applies them. A drop is requested
// only when the same operation succeeded on a copy of the layout.
//
// Floating groups stack by the toolkit's window order; the host's own window
// must not come to the front when clicked (ImGuiWindowFlags_NoBringToFrontOnFocus),
// or it would cover them.

#include <imgui.h>

#include <optional>
#include <vector>

#include "mardel-ui-imgui/dock_frame.h"

namespace mardel_ui_imgui {

struct DockAreaParams {
    ImGuiID dock_id = 0;
    // The rectangle of the host's area the docked tree fills.
    DockBox area;
    // The window's whole rectangle: floating groups stay inside it.
    DockBox screen;
    // Rectangles over which a drop is ignored.
    std::vector<DockBox> exclusions;
    std::optional<Panel> focus_panel;
    bool window_focused = true;
    desktop_ui::WidgetTreeBuilder* widgets = nullptr;
};

struct DockAreaResult {
    std::vector<Operation> operations;
    std::optional<Panel> activated_panel;
    // Set when the frame was refused (invalid layout, style or area).
    std::optional<mardel_ui::DockError> error;
};

DockAreaResult show_dock_area(const DockAreaParams& params, const desktop_ui::Layout& layout,
                              const DockStyle& style, const PanelProviders& providers,
                              DockMemory& memory);

// Ends any drag of the dock area; stops the toolkit's own drag when it is one
// of the dock area's widgets.
void cancel_dock_drag(DockMemory& memory);
void forget_group_drag(DockMemory& memory);

ImGuiID drop_preview_id(ImGuiID dock_id);

// The floating rectangle a tab dropped on no target would get.
DockBox floating_drop_rect(const TabDrag& drag, ImVec2 pointer, const DockBox& screen);

}  // namespace mardel_ui_imgui
