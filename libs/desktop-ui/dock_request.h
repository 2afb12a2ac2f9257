#pragma once
// A docking request: the road by which both the control channel and the
// application's own dock area change the workspace.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/dock_workspace.h"
#include "desktop-ui/workspace_setting_values.h"

namespace desktop_ui {

// Reads the operation in the member `action`, applies it through
// `apply_workspace_operation` and marks the layout as customized. The answer
// carries the resulting workspace as member `docking`; a failure is the
// reader's text or the operation's refusal, and changes nothing.
tl::expected<nlohmann::json, std::string> dock_op_request(const nlohmann::json& params,
                                                          Workspace& workspace,
                                                          DirectionState& direction);

// The request the dock area sends for an operation it asks for.
nlohmann::json dock_action_params(const DockOperation& operation);

}  // namespace desktop_ui
