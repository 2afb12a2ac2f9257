#include "logging/logger.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <spdlog/details/log_msg.h>
#include <spdlog/formatter.h>
#include <spdlog/sinks/sink.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/thread.h"

namespace logging {
namespace {

spdlog::level::level_enum to_spdlog(Level level) {
    switch (level) {
        case Level::Error:
            return spdlog::level::err;
        case Level::Warn:
            return spdlog::level::warn;
        case Level::Info:
            return spdlog::level::info;
        case Level::Debug:
            return spdlog::level::debug;
        case Level::Trace:
            return spdlog::level::trace;
        case Level::Off:
            break;
    }
    return spdlog::level::off;
}

Level from_spdlog(spdlog::level::level_enum level) {
    switch (level) {
        case spdlog::level::err:
        case spdlog::level::critical:
            return Level::Error;
        case spdlog::level::warn:
            return Level::Warn;
        case spdlog::level::info:
            return Level::Info;
        case spdlog::level::debug:
            return Level::Debug;
        default:
            return Level::Trace;
    }
}

std::string current_thread_label() {
    if (auto name = platform::current_thread_name()) return *name;
    return platform::is_main_thread() ? "main" : "?";
}

// One record as one line: "{time} {LEVEL:<5} [{thread}] {target}: {message}\n".
// The logger name of the spdlog record carries the shown target.
class LineFormatter final : public spdlog::formatter {
  public:
    void format(const spdlog::details::log_msg& msg, spdlog::memory_buf_t& dest) override {
        std::string_view text(msg.payload.data(), msg.payload.size());
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        fmt::format_to(std::back_inserter(dest), "{} {:<5} [{}] {}: {}\n",
                       format_timestamp(msg.time), level_name(from_spdlog(msg.level)),
                       current_thread_label(),
                       std::string_view(msg.logger_name.data(), msg.logger_name.size()), text);
    }
    std::unique_ptr<spdlog::formatter> clone() const override {
        return std::make_unique<LineFormatter>();
    }
};

bool write_fd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

uint64_t saturating_add(uint64_t a, uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

// Standard error first (outside the lock), then the file or the early buffer
// under the lock, so file lines never interleave.
class LogSink final : public spdlog::sinks::sink {
  public:
    LogSink(uint64_t cap, int echo_fd) : cap_(cap), echo_fd_(echo_fd) {}

    void log(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t buf;
        formatter_->format(msg, buf);
        const std::string_view line(buf.data(), buf.size());
        if (echo_fd_ >= 0) (void)write_fd(echo_fd_, line);
        std::lock_guard lock(mutex_);
        if (file_.valid() || stopped_) {
            write_capped(line);
        } else if (buffered_.size() < kEarlyLineLimit) {
            buffered_.emplace_back(line);
        } else if (dropped_ != UINT64_MAX) {
            ++dropped_;
        }
    }

    void flush() override {}  // every line is written at once
    void set_pattern(const std::string&) override {}
    void set_formatter(std::unique_ptr<spdlog::formatter> f) override { formatter_ = std::move(f); }

    void attach(platform::UniqueFd file) {
        std::lock_guard lock(mutex_);
        file_ = std::move(file);
        std::vector<std::string> lines;
        lines.swap(buffered_);
        for (const auto& l : lines) write_capped(l);
        if (dropped_ > 0) {
            write_capped(fmt::format(
                "{} earlier log lines were dropped before the log file was opened\n", dropped_));
            dropped_ = 0;
        }
    }

  private:
    void write_capped(std::string_view line) {
        if (stopped_ || !file_.valid()) return;
        const uint64_t sum = saturating_add(written_, line.size());
        bool ok;
        if (sum > cap_) {
            stopped_ = true;
            ok = write_fd(
                file_.get(),
                fmt::format("log file reached {} bytes; later records go to standard error only\n",
                            cap_));
        } else {
            written_ = sum;
            ok = write_fd(file_.get(), line);
        }
        if (!ok) stopped_ = true;
        if (stopped_) file_.reset();
    }

    std::unique_ptr<spdlog::formatter> formatter_ = std::make_unique<LineFormatter>();
    std::mutex mutex_;
    platform::UniqueFd file_;
    std::vector<std::string> buffered_;
    uint64_t dropped_ = 0;
    uint64_t written_ = 0;
    const uint64_t cap_;
    bool stopped_ = false;
    const int echo_fd_;
};

}  // namespace

Logger::Logger(LoggerOptions options)
    : options_(std::move(options)),
      sink_(std::make_shared<LogSink>(options_.cap, options_.echo_fd)) {}

Logger::~Logger() = default;

bool Logger::enabled(std::string_view target, Level level) const {
    return record_enabled(options_.filter, target, level);
}

void Logger::log_record(std::string_view target, Level level, std::string_view message) {
    if (!enabled(target, level)) return;
    const std::string shown = shown_target(target, options_.display_prefix);
    spdlog::details::log_msg msg(
        spdlog::source_loc{}, spdlog::string_view_t(shown.data(), shown.size()), to_spdlog(level),
        spdlog::string_view_t(message.data(), message.size()));
    sink_->log(msg);
}

void Logger::attach_log_file(platform::UniqueFd file) {
    static_cast<LogSink&>(*sink_).attach(std::move(file));
}

std::string shown_target(std::string_view target, std::string_view display_prefix) {
    if (target.substr(0, kComponentWord.size()) == kComponentWord) {
        const std::string_view rest = target.substr(kComponentWord.size());
        if (rest.empty() || rest.substr(0, 2) == "::" || rest.front() == '_') {
            return std::string(display_prefix) + std::string(rest);
        }
    }
    return std::string(target);
}

std::string format_timestamp(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto since = time.time_since_epoch();
    const int64_t ms = since.count() < 0 ? 0 : duration_cast<milliseconds>(since).count();
    const int64_t secs = ms / 1000;
    const int64_t days = secs / 86400;
    const int64_t sod = secs % 86400;
    // Civil date of a Unix day count (proleptic Gregorian calendar).
    const int64_t z = days + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", year, month, day, sod / 3600,
                       sod / 60 % 60, sod % 60, ms % 1000);
}

std::string log_file_name(std::string_view prefix, int number) {
    if (number == 0) return fmt::format("{}.log", prefix);
    return fmt::format("{}.{}.log", prefix, number);
}

tl::expected<OpenedLogFile, std::error_code> open_log_file(const std::filesystem::path& folder,
                                                           std::string_view prefix) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return tl::unexpected(ec);
    for (int n = 1; n >= 0; --n) {
        const auto from = folder / log_file_name(prefix, n);
        const auto to = folder / log_file_name(prefix, n + 1);
        if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
            return tl::unexpected(std::error_code(errno, std::generic_category()));
        }
    }
    auto path = folder / log_file_name(prefix, 0);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_APPEND, 0600);
    if (fd < 0) return tl::unexpected(std::error_code(errno, std::generic_category()));
    return OpenedLogFile{std::move(path), platform::UniqueFd(fd)};
}

}  // namespace logging
