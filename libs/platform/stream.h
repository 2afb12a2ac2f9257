#pragma once
// A connected stream socket with buffered, bounded line reads.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

#include "platform/unique_fd.h"

namespace platform {

// How a line read ended.
enum class LineEnd {
    Newline,  // the line ends with "\n" (kept in the text)
    Eof,      // the stream ended; the text may be empty
    Limit,    // the limit was reached before a "\n"
};

struct Line {
    std::string text;
    LineEnd end = LineEnd::Eof;
};

class Stream {
  public:
    static constexpr size_t kBufferSize = 8192;

    Stream() = default;
    explicit Stream(UniqueFd fd) : fd_(std::move(fd)) {}

    int fd() const { return fd_.get(); }
    bool valid() const { return fd_.valid(); }

    // Kernel-side time-outs of blocking reads and writes (SO_RCVTIMEO / SO_SNDTIMEO).
    tl::expected<void, std::error_code> set_read_timeout(std::chrono::milliseconds timeout);
    tl::expected<void, std::error_code> set_write_timeout(std::chrono::milliseconds timeout);

    // Every read after this call fails with timed_out once the deadline passes,
    // however the peer trickles its bytes.
    void set_read_deadline(std::optional<std::chrono::steady_clock::time_point> deadline) {
        deadline_ = deadline;
    }

    // Reads bytes up to and including the next "\n", the end of the stream, or
    // `limit` bytes, whichever comes first. Interrupted reads are retried; a
    // connection reset counts as the end of the stream.
    tl::expected<Line, std::error_code> read_line(size_t limit);

    tl::expected<void, std::error_code> write_all(std::string_view bytes);

    // Stops both directions; a thread blocked in a read returns.
    void shutdown();
    void close() { fd_.reset(); }

  private:
    tl::expected<size_t, std::error_code> fill();

    UniqueFd fd_;
    std::string buffer_;
    size_t pos_ = 0;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
};

}  // namespace platform
