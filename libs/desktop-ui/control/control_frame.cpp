#include "desktop-ui/control/control_frame.h"

#include "desktop-ui/app/autosave.h"

namespace desktop_ui {
namespace {

constexpr const char* kMethodList =
    "ui.state, ui.inspect, ui.click, ui.focus, ui.resize, ui.quit, ui.move, ui.drag, ui.type, "
    "ui.key, ui.command, "
    "ui.commands, ui.set, ui.open, ui.screenshot";

// Null or an object without members; otherwise the refusal.
std::optional<std::string> check_no_params(const nlohmann::json& params) {
    if (params.is_null()) return std::nullopt;
    if (!params.is_object()) return std::string("params must be an object");
    if (!params.empty()) return "unknown parameter " + params.begin().key();
    return std::nullopt;
}

}  // namespace

bool control_quit(AppState& state, FrameContext& ctx) {
    if (any_unsaved_work(state)) {
        state.close_prompt = ClosePrompt{};
        ctx.request_repaint(0.0);
        return false;
    }
    clear_session_recovery(state);
    state.close_confirmed = true;
    ctx.close_window();
    return true;
}

ControlAnswer dispatch_control_request(AppState& state, FrameContext& ctx,
                                       const std::string& method, const nlohmann::json& params) {
    if (method == "ui.quit") {
        if (auto refused = check_no_params(params)) return tl::unexpected(*refused);
        const bool quitting = control_quit(state, ctx);
        return nlohmann::json{{"needs_confirmation", !quitting}, {"quitting", quitting}};
    }
    return tl::unexpected("unknown method " + method + " (" + kMethodList + ")");
}

void serve_control_requests(AppState& state, FrameContext& ctx) {
    if (!state.control) return;
    for (auto& request : state.control->requests.drain()) {
        request.reply.send(dispatch_control_request(state, ctx, request.method, request.params));
    }
}

}  // namespace desktop_ui
