#include "desktop-ui/environment.h"

#include <cstdlib>

namespace desktop_ui {

std::optional<std::string> process_env(std::string_view name) {
    const std::string key(name);
    const char* value = std::getenv(key.c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace desktop_ui
