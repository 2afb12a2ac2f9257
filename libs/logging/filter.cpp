#include "logging/filter.h"

#include <algorithm>
#include <optional>

namespace logging {
namespace {

std::string_view trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n\f\v");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\f\v");
    return s.substr(b, e - b + 1);
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) {
                   return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
               };
               return lower(x) == lower(y);
           });
}

std::optional<LevelFilter> level_from_name(std::string_view name) {
    static constexpr std::pair<std::string_view, LevelFilter> kNames[] = {
        {"off", LevelFilter::Off},   {"error", LevelFilter::Error}, {"warn", LevelFilter::Warn},
        {"info", LevelFilter::Info}, {"debug", LevelFilter::Debug}, {"trace", LevelFilter::Trace}};
    for (const auto& [text, level] : kNames) {
        if (iequals(name, text)) return level;
    }
    return std::nullopt;
}

bool directive_matches(std::string_view pattern, std::string_view target) {
    if (!pattern.empty() && pattern.back() == '*') {
        return target.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
    }
    if (target == pattern) return true;
    return target.size() > pattern.size() + 1 && target.substr(0, pattern.size()) == pattern &&
           target.substr(pattern.size(), 2) == "::";
}

}  // namespace

LevelFilter LogFilter::max_level() const {
    LevelFilter most = default_level;
    for (const auto& d : directives) most = std::max(most, d.level);
    return most;
}

LogFilter parse_log_filter(std::string_view text) {
    LogFilter filter;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view piece = trim(text.substr(start, comma - start));
        start = comma + 1;
        if (piece.empty()) continue;
        const size_t eq = piece.find('=');
        if (eq != std::string_view::npos) {
            const std::string_view target = trim(piece.substr(0, eq));
            const auto level = level_from_name(trim(piece.substr(eq + 1)));
            if (target.empty() || !level) continue;
            filter.directives.push_back({std::string(target), *level});
        } else if (auto level = level_from_name(piece)) {
            filter.default_level = *level;
        } else {
            filter.directives.push_back({std::string(piece), LevelFilter::Trace});
        }
    }
    return filter;
}

bool record_enabled(const LogFilter& filter, std::string_view target, Level level) {
    const LogDirective* best = nullptr;
    for (const auto& d : filter.directives) {
        if (!directive_matches(d.target, target)) continue;
        if (best == nullptr || d.target.size() >= best->target.size()) best = &d;
    }
    const LevelFilter chosen = best ? best->level : filter.default_level;
    return static_cast<int>(level) <= static_cast<int>(chosen);
}

std::string_view level_name(Level level) {
    switch (level) {
        case Level::Error:
            return "ERROR";
        case Level::Warn:
            return "WARN";
        case Level::Info:
            return "INFO";
        case Level::Debug:
            return "DEBUG";
        case Level::Trace:
            return "TRACE";
        case Level::Off:
            break;
    }
    return "OFF";
}

}  // namespace logging
