#pragma once
// Starting the control channel at program start for `--control FILE`.

#include <functional>
#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/control_channel.h"
#include "desktop-ui/control_server.h"

namespace desktop_ui {

struct StartedControl {
    ControlState state;
    uint16_t port = 0;
};

// Starts the channel, the listener and writes the control file. On failure
// the text is the start-up failure shown to the user: "--control {file}:
// {error}. Use a control file in a folder only you can write, such as
// ~/.mirvel-control.json". Both outcomes are logged; the token never is.
tl::expected<StartedControl, std::string> start_control(const std::string& control_file,
                                                        std::function<void()> request_frame,
                                                        ControlServerLimits limits = {});

}  // namespace desktop_ui
