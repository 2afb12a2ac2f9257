#pragma once
// Mirroring the docking layout when the interface's direction changes
// between left-to-right and right-to-left, as long as the user has not
// arranged the layout themselves.

#include "desktop-ui/dock_workspace.h"
#include "desktop-ui/workspace_setting_values.h"

namespace desktop_ui {

// Every horizontal split with its children swapped and its size mirrored
// (Ratio r to 1 - r, FixedFirst and FixedSecond exchanged); vertical splits
// keep their order.
void mirror_dock_node(DockNode& node);

// Does nothing when the layout is already arranged for `right_to_left` or the
// user customised it. Otherwise mirrors the docked tree and the remembered
// places of hidden panels, records the direction, and puts the tools panel
// back on the side the user chose, if any.
void mirror_dock_layout(Workspace& workspace, DirectionState& direction, bool right_to_left);

}  // namespace desktop_ui
