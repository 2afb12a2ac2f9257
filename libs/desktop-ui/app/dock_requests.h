#pragma once
// The one entry through which docking requests change the application's
// docking layout: the dock area's own operations, the control channel and
// the "Reset panel layout" command. All or nothing: the layout changes on a
// copy that replaces the stored one only when everything succeeded.

#include <nlohmann/json.hpp>
#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

// `reset` replaces the layout by the default one (arranged for the
// interface's direction). Otherwise the request is the "action" form or the
// "operation" form. The answer holds the committed layout under "docking".
tl::expected<nlohmann::json, std::string> dock_op_request(AppState& state, bool reset,
                                                          const nlohmann::json& request);

// Arranges the layout for the interface direction unless the user changed
// it since the last reset.
void mirror_dock_layout(Workspace& workspace, DirectionState& direction, bool right_to_left);

// The visibility preferences follow the panels present in the layout.
void sync_panel_visibility(AppState& state, const Workspace& workspace);

}  // namespace desktop_ui
