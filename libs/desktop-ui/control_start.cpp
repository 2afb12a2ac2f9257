#include "desktop-ui/control_start.h"

#include <unistd.h>

#include <fmt/format.h>

#include "desktop-ui/control_file.h"
#include "logging/log.h"

namespace desktop_ui {

tl::expected<StartedControl, std::string> start_control(const std::string& control_file,
                                                        std::function<void()> request_frame,
                                                        ControlServerLimits limits) {
  auto [state, handle] = start_control_channel(std::move(request_frame));
  std::string error;
  auto listener = start_control_listener(std::move(handle), limits);
  if (!listener) {
    error = listener.error().message();
  } else if (auto written = write_control_file(control_file, listener->port, listener->token, ::getpid()); !written) {
    error = written.error().message();
  } else {
    logging::info("orvane", "UI control channel on 127.0.0.1:{} (connection details in {})", listener->port,
                  control_file);
    return StartedControl{std::move(state), listener->port};
  }
  auto message = fmt::format(
      "--control {}: {}. Use a control file in a folder only you can write, such as ~/.mirvel-control.json",
      control_file, error);
  logging::error("orvane", "{}", message);
  return tl::unexpected(std::move(message));
}

}  // namespace desktop_ui
