#include "desktop-ui/settings_paths.h"

#include <filesystem>
#include <system_error>

namespace desktop_ui {

std::string absolute_path_text(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) return path;
    std::error_code ec;
    const auto full = std::filesystem::absolute(path, ec);
    if (ec) return path;
    return full.lexically_normal().string();
}

}  // namespace desktop_ui
