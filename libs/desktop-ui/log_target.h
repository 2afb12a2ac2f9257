#pragma once
// Named log targets of the desktop interface ("orvane_desktop_ui::portable",
// ...). Each target is a logger that shares the default logger's sinks and
// level, so the program's log filter and log file apply to it.

#include <memory>
#include <string_view>

#include <spdlog/logger.h>

namespace desktop_ui {

inline constexpr std::string_view kLogPortable = "orvane_desktop_ui::portable";
inline constexpr std::string_view kLogI18n = "orvane_desktop_ui::i18n";

std::shared_ptr<spdlog::logger> log_target(std::string_view name);

}  // namespace desktop_ui
