#pragma once
// The parts of building the application that exist before the window does:
// the started mark, the single-instance delivery, the control channel and the
// command line's interface options.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "desktop-ui/control_channel.h"
#include "desktop-ui/control_server.h"
#include "orvane-app/single_instance.h"

namespace orvane_app {

// What the program entry hands to the application creator, once per start.
struct CreatorInput {
    std::vector<std::string> documents;  // absolute, command-line order
    std::vector<std::pair<std::string, std::string>> ui_options;
    std::optional<std::string> control_file;
    std::shared_ptr<bool> started;                  // set first thing; read by the OpenGL retry
    std::shared_ptr<InstanceQueue> instance_queue;  // when this launch listens
    bool create_images = false;
};

struct ShellParts {
    std::optional<desktop_ui::ControlState> control;
    // Polled once per frame when this launch listens for other launches.
    std::function<std::optional<std::vector<std::string>>()> instance_requests;
};

// Applies one interface option; an error text when it is refused.
using ApplyUiOption =
    std::function<std::optional<std::string>(const std::string& key, const std::string& value)>;

// Logs a refused command-line option by its name only: values can be secrets
// ("--password x") and the log is a plain file. An error text that repeats
// the value gets it withheld too.
void log_refused_ui_option(const std::string& key, const std::string& value,
                           const std::string& error);

// Applies the options in order; refused ones are logged and skipped.
void apply_command_line_ui_options(const std::vector<std::pair<std::string, std::string>>& options,
                                   const ApplyUiOption& apply);

// `request_frame` asks the interface for a new frame from any thread.
tl::expected<ShellParts, std::string> create_shell_parts(
    CreatorInput& input, std::function<void()> request_frame,
    desktop_ui::ControlServerLimits limits = {});

}  // namespace orvane_app
