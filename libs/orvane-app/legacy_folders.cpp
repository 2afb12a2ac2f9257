#include "orvane-app/legacy_folders.h"

#include <sys/stat.h>

#include <cstdio>

#include "logging/log.h"
#include "platform/folders.h"

namespace orvane_app {

std::vector<FolderMove> legacy_folder_moves(const std::optional<std::filesystem::path>& settings) {
    std::vector<FolderMove> moves;
    auto config = platform::config_home();
    moves.push_back(
        {config ? std::optional(*config / "Quillstone" / "data") : std::nullopt, settings});
    auto data = platform::data_home();
    moves.push_back(
        {data ? std::optional(*data / "Quillstone") : std::nullopt, platform::local_data_folder()});
    return moves;
}

void move_legacy_folders(const std::vector<FolderMove>& moves) {
    for (const auto& m : moves) {
        if (!m.earlier || !m.replacement) continue;
        struct stat st {};
        if (::lstat(m.earlier->c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (::lstat(m.replacement->c_str(), &st) == 0) continue;
        std::error_code ignored;
        std::filesystem::create_directories(m.replacement->parent_path(), ignored);
        std::error_code ec;
        std::filesystem::rename(*m.earlier, *m.replacement, ec);
        if (ec) {
            logging::warn("orvane", "moving {} to {}: {}", m.earlier->string(),
                          m.replacement->string(), ec.message());
        } else {
            logging::info("orvane", "moved {} to {}", m.earlier->string(), m.replacement->string());
        }
    }
}

}  // namespace orvane_app
