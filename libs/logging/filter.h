#pragma once
// Which log records pass: a default level plus per-target directives read
// from a filter text such as "warn,orvane*=info".

#include <string>
#include <string_view>
#include <vector>

namespace logging {

// In increasing order of detail; a record passes a filter value when its level
// is at most that value.
enum class LevelFilter : int { Off = 0, Error = 1, Warn = 2, Info = 3, Debug = 4, Trace = 5 };

// A record's level (never Off).
using Level = LevelFilter;

struct LogDirective {
    std::string target;  // a prefix pattern when it ends with "*"
    LevelFilter level = LevelFilter::Trace;
};

struct LogFilter {
    LevelFilter default_level = LevelFilter::Error;
    std::vector<LogDirective> directives;

    // The most detailed level any record can pass.
    LevelFilter max_level() const;
};

inline constexpr std::string_view kDefaultLogFilter = "warn,orvane*=info";

LogFilter parse_log_filter(std::string_view text);

bool record_enabled(const LogFilter& filter, std::string_view target, Level level);

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE".
std::string_view level_name(Level level);

}  // namespace logging
