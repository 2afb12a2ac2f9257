#include "platform/stream.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <cerrno>

namespace platform {
namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

tl::expected<void, std::error_code> set_timeout(int fd, int option,
                                                std::chrono::milliseconds timeout) {
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    if (::setsockopt(fd, SOL_SOCKET, option, &tv, sizeof tv) != 0)
        return tl::unexpected(last_error());
    return {};
}

}  // namespace

tl::expected<void, std::error_code> Stream::set_read_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(fd_.get(), SO_RCVTIMEO, timeout);
}

tl::expected<void, std::error_code> Stream::set_write_timeout(std::chrono::milliseconds timeout) {
    return set_timeout(fd_.get(), SO_SNDTIMEO, timeout);
}

tl::expected<size_t, std::error_code> Stream::fill() {
    char chunk[kBufferSize];
    for (;;) {
        if (deadline_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                *deadline_ - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return tl::unexpected(std::make_error_code(std::errc::timed_out));
            pollfd p{fd_.get(), POLLIN, 0};
            const int r =
                ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 60'000)));
            if (r < 0) {
                if (errno == EINTR) continue;
                return tl::unexpected(last_error());
            }
            if (r == 0) continue;  // re-check the deadline
        }
        const ssize_t n = ::recv(fd_.get(), chunk, sizeof chunk, 0);
        if (n >= 0) {
            buffer_.assign(chunk, static_cast<size_t>(n));
            pos_ = 0;
            return static_cast<size_t>(n);
        }
        if (errno == EINTR) continue;
        if (errno == ECONNRESET || errno == ENOTCONN || errno == ESHUTDOWN) return 0;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return tl::unexpected(std::make_error_code(std::errc::timed_out));
        return tl::unexpected(last_error());
    }
}

tl::expected<Line, std::error_code> Stream::read_line(size_t limit) {
    Line line;
    while (line.text.size() < limit) {
        if (pos_ >= buffer_.size()) {
            auto got = fill();
            if (!got) return tl::unexpected(got.error());
            if (*got == 0) {
                line.end = LineEnd::Eof;
                return line;
            }
        }
        const size_t want = limit - line.text.size();
        const size_t avail = std::min(buffer_.size() - pos_, want);
        const auto begin = buffer_.begin() + static_cast<std::ptrdiff_t>(pos_);
        const auto nl = std::find(begin, begin + static_cast<std::ptrdiff_t>(avail), '\n');
        if (nl != begin + static_cast<std::ptrdiff_t>(avail)) {
            const size_t take = static_cast<size_t>(nl - begin) + 1;
            line.text.append(buffer_, pos_, take);
            pos_ += take;
            line.end = LineEnd::Newline;
            return line;
        }
        line.text.append(buffer_, pos_, avail);
        pos_ += avail;
    }
    line.end = LineEnd::Limit;
    return line;
}

tl::expected<void, std::error_code> Stream::write_all(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::send(fd_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return tl::unexpected(std::make_error_code(std::errc::timed_out));
            return tl::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return {};
}

void Stream::shutdown() {
    if (fd_.valid()) ::shutdown(fd_.get(), SHUT_RDWR);
}

}  // namespace platform
