#pragma once
// The process logger: filters records by target, formats each as one line,
// copies it to standard error and writes it to the log file once that is
// attached (holding early lines in a small buffer until then).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>
#include <vector>

#include "logging/filter.h"
#include "platform/unique_fd.h"

namespace spdlog::sinks {
class sink;
}

namespace logging {

// Lines held before the log file opens; later ones are only counted.
inline constexpr size_t kEarlyLineLimit = 512;
// A runaway loop must not fill the disk: lines beyond this go to standard error only.
inline constexpr uint64_t kLogFileCap = 16u * 1024u * 1024u;
// Shown in place of the component word "orvane" and used as the file name stem.
inline constexpr std::string_view kDisplayPrefix = "mirvel";
inline constexpr std::string_view kComponentWord = "orvane";

struct LoggerOptions {
    LogFilter filter;
    std::string display_prefix{kDisplayPrefix};
    uint64_t cap = kLogFileCap;
    // Where the standard-error copy goes; -1 switches the copy off.
    int echo_fd = 2;
};

class Logger {
  public:
    explicit Logger(LoggerOptions options);
    ~Logger();
    Logger(const Logger&) = delete;
    Logger& operator=(const Logger&) = delete;

    const LogFilter& filter() const { return options_.filter; }
    bool enabled(std::string_view target, Level level) const;

    // Formats and stores one record; callable from any thread.
    void log_record(std::string_view target, Level level, std::string_view message);

    // Hands the open log file to the sink and writes the held lines into it.
    void attach_log_file(platform::UniqueFd file);

    const std::string& display_prefix() const { return options_.display_prefix; }

  private:
    LoggerOptions options_;
    std::shared_ptr<spdlog::sinks::sink> sink_;
};

// The target as shown in a line: a leading component word "orvane" (alone or
// followed by "::" or "_") becomes the display prefix.
std::string shown_target(std::string_view target, std::string_view display_prefix);

// "YYYY-MM-DDTHH:MM:SS.mmmZ" in UTC; times before 1970 show the epoch.
std::string format_timestamp(std::chrono::system_clock::time_point time);

// "{prefix}.log" for 0, "{prefix}.{n}.log" otherwise.
std::string log_file_name(std::string_view prefix, int number);

struct OpenedLogFile {
    std::filesystem::path path;
    platform::UniqueFd file;
};

// Creates the folder, rotates the two previous files and creates a new
// current one.
tl::expected<OpenedLogFile, std::error_code> open_log_file(const std::filesystem::path& folder,
                                                           std::string_view prefix);

}  // namespace logging
