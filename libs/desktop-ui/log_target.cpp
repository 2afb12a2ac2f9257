#include "desktop-ui/log_target.h"

#include <mutex>
#include <string>

#include <spdlog/spdlog.h>

namespace desktop_ui {

std::shared_ptr<spdlog::logger> log_target(std::string_view name) {
    static std::mutex mutex;
    const std::lock_guard<std::mutex> lock(mutex);
    const std::string key(name);
    if (auto existing = spdlog::get(key)) return existing;
    auto logger = spdlog::default_logger()->clone(key);
    try {
        spdlog::register_logger(logger);
    } catch (...) {
        // Registered meanwhile by code outside this function: use that one.
        if (auto existing = spdlog::get(key)) return existing;
    }
    return logger;
}

}  // namespace desktop_ui
