#pragma once
// The control channel on the interface thread: the per-frame control step
// (deferred answers, screenshots, new requests) and the dispatcher with
// every method's parameter checks and handlers.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/frame/frame_context.h"

namespace desktop_ui {

// What the dispatcher decided for one request.
struct ControlOutcome {
    struct AfterFrames {
        std::uint32_t frames = 0;
        nlohmann::json answer;
    };
    struct Screenshot {
        std::optional<ControlRegion> region;
    };
    std::variant<ControlAnswer, AfterFrames, Screenshot> value;
};

// Seconds the control step waits for frames or a screenshot before giving up.
inline constexpr double kControlWaitSeconds = 5.0;

void serve_control_requests(AppState& state, FrameContext& ctx);

ControlOutcome dispatch_control_request(AppState& state, FrameContext& ctx,
                                        const std::string& method, const nlohmann::json& params);

// The ui.state answer without its "window" member.
nlohmann::json control_state_answer(AppState& state);
nlohmann::json control_command_list(AppState& state);
ControlAnswer control_run_command(AppState& state, const std::string& id);
ControlAnswer control_set_option(AppState& state, const std::string& key, const std::string& value);
ControlAnswer control_open_path(AppState& state, const std::string& path);
bool control_quit(AppState& state, FrameContext& ctx);

// The PNG answer of a screenshot: cropped to the region (points), straight
// alpha, Base64.
ControlAnswer screenshot_answer(const FrameContext::Screenshot& shot,
                                const std::optional<ControlRegion>& region, float pixels_per_point);

}  // namespace desktop_ui
