#pragma once
// The log facade every library uses:
//
//   logging::info("orvane::single_instance", "moved {} to {}", from, to);
//
// Records go to the process logger once one is installed; before that, and
// above the installed filter's most detailed level, they cost one load.

#include <fmt/format.h>

#include <atomic>
#include <memory>
#include <string_view>
#include <utility>

#include "logging/filter.h"

namespace logging {

class Logger;

// Registers the process logger (kept for the life of the process) and sets
// the facade's maximum level from its filter.
void install(std::shared_ptr<Logger> logger);

// The installed logger, or null.
Logger* installed_logger();

namespace detail {
extern std::atomic<int> g_max_level;
void write(std::string_view target, Level level, std::string_view message);
bool enabled_slow(std::string_view target, Level level);
}  // namespace detail

inline bool enabled(std::string_view target, Level level) {
    if (static_cast<int>(level) > detail::g_max_level.load(std::memory_order_relaxed)) return false;
    return detail::enabled_slow(target, level);
}

template <typename... Args>
void log(std::string_view target, Level level, fmt::format_string<Args...> format, Args&&... args) {
    if (!enabled(target, level)) return;
    detail::write(target, level, fmt::format(format, std::forward<Args>(args)...));
}

template <typename... Args>
void error(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(target, Level::Error, format, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(target, Level::Warn, format, std::forward<Args>(args)...);
}
template <typename... Args>
void info(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(target, Level::Info, format, std::forward<Args>(args)...);
}
template <typename... Args>
void debug(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(target, Level::Debug, format, std::forward<Args>(args)...);
}
template <typename... Args>
void trace(std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
    log(target, Level::Trace, format, std::forward<Args>(args)...);
}

}  // namespace logging
