#pragma once
// The program entry: everything that must exist before the window opens.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "orvane-app/command_line.h"
#include "orvane-app/shell_creator.h"
#include "orvane-app/single_instance.h"
#include "orvane-app/window_options.h"

namespace orvane_app {

// The log filter comes from this variable; unset or blank: the default filter.
inline constexpr const char* kLogFilterVariable = "MIRVEL_LOG";

struct FrameworkFailure {
    enum class Kind { GpuRenderer, Other };
    Kind kind = Kind::Other;
    std::string text;
};

// Runs the window until it closes: the window options and the creator input.
using FrameworkRun =
    std::function<tl::expected<void, FrameworkFailure>(const WindowOptions&, CreatorInput)>;

struct MainServices {
    FrameworkRun run_framework;
    // The portable settings folder when portable mode is on.
    std::function<std::optional<std::filesystem::path>()> portable_folder = [] {
        return std::optional<std::filesystem::path>();
    };
    InstanceTimings timings;
};

// Reads the filter variable and installs the process logger (standard error
// plus the early-line buffer until the log file is attached).
void install_process_logger();

// Turns an unhandled failure into an error record (or a line on standard
// error when error records are filtered out) before the process ends.
void install_internal_error_report();

// Opens the log file in `logs` of the settings folder and attaches it.
void open_and_attach_log_file(const std::filesystem::path& settings);

// The whole start-up; returns the process exit status.
int run_main(const std::vector<std::string>& args, const MainServices& services);

}  // namespace orvane_app
