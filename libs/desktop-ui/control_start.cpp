#include "desktop-ui/control_start.h"

#include <fmt/format.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "desktop-ui/control_file.h"
#include "logging/log.h"

namespace desktop_ui {

void OwnedControlFile::remove() {
    if (path_.empty()) return;
    // Only a file that still names this process is ours to remove.
    std::ifstream in(path_, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_object() && parsed.contains("pid") && parsed["pid"].is_number_unsigned() &&
        parsed["pid"].get<std::uint64_t>() == static_cast<std::uint64_t>(::getpid())) {
        (void)::unlink(path_.c_str());
    }
    path_.clear();
}

tl::expected<StartedControl, std::string> start_control(const std::string& control_file,
                                                        std::function<void()> request_frame,
                                                        ControlServerLimits limits) {
    auto [state, handle] = start_control_channel(std::move(request_frame));
    std::string error;
    auto listener = start_control_listener(std::move(handle), limits);
    if (!listener) {
        error = listener.error().message();
    } else if (auto written =
                   write_control_file(control_file, listener->port, listener->token, ::getpid());
               !written) {
        error = written.error().message();
    } else {
        logging::info("orvane", "UI control channel on 127.0.0.1:{} (connection details in {})",
                      listener->port, control_file);
        state.file = OwnedControlFile(control_file);
        return StartedControl{std::move(state), listener->port};
    }
    auto message = fmt::format(
        "--control {}: {}. Use a control file in a folder only you can write, such as "
        "~/.mirvel-control.json",
        control_file, error);
    logging::error("orvane", "{}", message);
    return tl::unexpected(std::move(message));
}

}  // namespace desktop_ui
