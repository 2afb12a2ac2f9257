#pragma once
// The control channel's step of the frame: every request that arrived since
// the last frame is dispatched on the interface thread and answered.

#include <nlohmann/json.hpp>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/frame/frame_context.h"

namespace desktop_ui {

void serve_control_requests(AppState& state, FrameContext& ctx);

// One request: its answer, or an error text.
ControlAnswer dispatch_control_request(AppState& state, FrameContext& ctx,
                                       const std::string& method, const nlohmann::json& params);

// Closes the program the way the window's close button does: true when it
// closes now, false when the close prompt opened for unsaved work.
bool control_quit(AppState& state, FrameContext& ctx);

}  // namespace desktop_ui
