#pragma once
// Per-user folders of the desktop program, following the XDG base directories.
//
// roaming: settings that follow the user ($XDG_CONFIG_HOME/KelvoraPDF)
// local data: bulky per-machine data such as recovery snapshots ($XDG_DATA_HOME/KelvoraPDF)
// runtime: sockets and locks of the running session ($XDG_RUNTIME_DIR/KelvoraPDF)

#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

inline constexpr std::string_view kProductFolderName = "KelvoraPDF";

// $XDG_CONFIG_HOME, or $HOME/.config when that is unset or not absolute.
std::optional<std::filesystem::path> config_home();
// $XDG_DATA_HOME, or $HOME/.local/share when that is unset or not absolute.
std::optional<std::filesystem::path> data_home();
// $XDG_RUNTIME_DIR when set and absolute; it has no fallback because its
// guarantees (owned by the user, mode 0700, removed at logout) cannot be faked.
std::optional<std::filesystem::path> runtime_home();

std::optional<std::filesystem::path> roaming_folder();
std::optional<std::filesystem::path> local_data_folder();
std::optional<std::filesystem::path> runtime_folder();

// Creates the folder (and missing parents) and makes sure it is a real directory
// owned by this user that nobody else can enter: mode 0700 when this call
// created it, tightened to 0700 when it was looser.
tl::expected<void, std::error_code> ensure_private_folder(const std::filesystem::path& folder);

}  // namespace platform
