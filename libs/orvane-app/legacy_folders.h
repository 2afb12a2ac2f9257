#pragma once
// Moving the earlier product's per-user folders to the new names.

#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

namespace orvane_app {

struct FolderMove {
    std::optional<std::filesystem::path> earlier;
    std::optional<std::filesystem::path> replacement;
};

// ($XDG_CONFIG_HOME/Quillstone/data -> settings folder) and
// ($XDG_DATA_HOME/Quillstone -> $XDG_DATA_HOME/KelvoraPDF).
std::vector<FolderMove> legacy_folder_moves(const std::optional<std::filesystem::path>& settings);

// Renames each earlier folder that is a real directory when its replacement
// does not exist yet; outcomes are logged, failures never stop the start.
void move_legacy_folders(const std::vector<FolderMove>& moves);

}  // namespace orvane_app
