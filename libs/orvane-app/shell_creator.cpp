#include "orvane-app/shell_creator.h"

#include "desktop-ui/control_start.h"
#include "logging/log.h"

namespace orvane_app {

namespace {
// Shorter values are left in error texts: withholding one or two characters
// would garble the message and hides no secret worth the name.
constexpr size_t kMinWithheldValueLength = 3;
}  // namespace

void log_refused_ui_option(const std::string& key, const std::string& value,
                           const std::string& error) {
    std::string text = error;
    if (value.size() >= kMinWithheldValueLength) {
        constexpr std::string_view kWithheld = "(value withheld)";
        for (size_t at = text.find(value); at != std::string::npos;
             at = text.find(value, at + kWithheld.size())) {
            text.replace(at, value.size(), kWithheld);
        }
    }
    logging::warn("orvane", "--{}: {}", key, text);
}

void apply_command_line_ui_options(const std::vector<std::pair<std::string, std::string>>& options,
                                   const ApplyUiOption& apply) {
    for (const auto& [key, value] : options) {
        if (auto refused = apply(key, value)) log_refused_ui_option(key, value, *refused);
    }
}

tl::expected<ShellParts, std::string> create_shell_parts(CreatorInput& input,
                                                         std::function<void()> request_frame,
                                                         desktop_ui::ControlServerLimits limits) {
    if (input.started) *input.started = true;
    ShellParts parts;
    if (input.instance_queue) {
        input.instance_queue->set_waker(request_frame);
        parts.instance_requests = [queue = input.instance_queue] {
            return take_instance_requests(*queue);
        };
    }
    if (input.control_file) {
        auto started = desktop_ui::start_control(*input.control_file, request_frame, limits);
        if (!started) return tl::unexpected(started.error());
        parts.control = std::move(started->state);
    }
    return parts;
}

}  // namespace orvane_app
