#pragma once
// The desktop program's command line.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/settings_paths.h"

namespace orvane_app {

using desktop_ui::absolute_path_text;

inline constexpr std::string_view kProgramName = "KelvoraPDF";
inline constexpr std::string_view kPackageVersion = "0.8.0";
// Fixed at build time; the package version stands in when it is blank.
inline constexpr std::string_view kReleaseLabel = "0.8.0 r10";
// Split paths are rejoined from at most this many arguments.
inline constexpr size_t kMaxJoinedArguments = 32;

struct LaunchOptions {
    std::vector<std::string> files;
    std::vector<std::pair<std::string, std::string>>
        ui_options;  // command-line order, duplicates kept
    std::optional<std::string> control_file;
    bool new_window = false;
    bool create_images = false;
};

enum class CommandLineAction { Run, Help, Version };

struct ParsedCommandLine {
    CommandLineAction action = CommandLineAction::Run;
    LaunchOptions options;
    std::string program_path;  // argument 0, or the program name when missing
};

// `args` includes the program's own path first.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

// The 15 lines of the help text; `program_path`'s final component names the program.
std::string help_text(std::string_view program_path);
// "Kelvora PDF 0.8.0 r10\n"
std::string version_line();
std::string release_label();

// A "file://" argument as a local path; the argument unchanged when it names
// no local file or does not decode to UTF-8.
std::string decode_file_url(std::string_view argument);

// True when a text names an existing file that is not a directory.
using FileExists = std::function<bool(const std::string&)>;
bool names_existing_file(const std::string& path);

// Rejoins paths with spaces that a launcher split into several arguments.
std::vector<std::string> join_split_paths(const std::vector<std::string>& files,
                                          const FileExists& exists = names_existing_file);

// Only a launch with documents and no option at all may hand them over.
bool hand_off_allowed(const LaunchOptions& options);

enum class RendererChoice { Automatic, GpuOnly, OpenGlOnly };

// The deciding value is the first variable that is set and not blank.
RendererChoice choose_renderer(const std::optional<std::string>& mirvel_renderer,
                               const std::optional<std::string>& orvane_renderer);
RendererChoice choose_renderer_from_environment();

}  // namespace orvane_app
