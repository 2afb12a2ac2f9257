#pragma once
// Handing the update check to the maker's separate launcher program.

#include <filesystem>
#include <vector>

namespace orvane_app {

enum class LauncherStart { Started, NotStarted };

// Where a Linux install puts the launcher, per-user installs first.
std::vector<std::filesystem::path> launcher_candidates();

// Starts the first candidate that is an absolute path to a regular file (not
// a symbolic link) and really runs; a thread reaps it when it ends. Started
// is reported only when a process was started.
LauncherStart start_launcher_from(const std::vector<std::filesystem::path>& candidates);

LauncherStart start_update_launcher();

}  // namespace orvane_app
