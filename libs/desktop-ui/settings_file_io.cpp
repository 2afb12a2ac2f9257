#include "desktop-ui/settings_file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

#include "platform/atomic_write.h"
#include "platform/unique_fd.h"

namespace desktop_ui {

namespace {

std::error_code last_error() {
    return {errno, std::generic_category()};
}

}  // namespace

std::string FileError::message() const {
    if (!code) return "every temporary file name tried is taken";
    return code.message();
}

tl::expected<void, FileError> write_file_atomic(const std::filesystem::path& target,
                                                std::string_view bytes, unsigned mode) {
    auto written = platform::write_file_atomic(target, bytes, platform::AtomicWriteOptions{mode});
    if (written) return {};
    if (written.error().kind == platform::AtomicWriteError::Kind::AlreadyExists)
        return tl::unexpected(FileError{});
    return tl::unexpected(FileError{written.error().code});
}

namespace {

template <class Buffer>
tl::expected<Buffer, std::error_code> read_bounded(const std::filesystem::path& path,
                                                   std::size_t max_bytes) {
    // Non-blocking so that a FIFO in place of the file cannot stall the open.
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return tl::unexpected(last_error());
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return tl::unexpected(last_error());
    if (!S_ISREG(st.st_mode))
        return tl::unexpected(std::make_error_code(std::errc::invalid_argument));
    Buffer out;
    if (st.st_size > 0 && static_cast<std::uint64_t>(st.st_size) <= max_bytes) {
        out.reserve(static_cast<std::size_t>(st.st_size));
    }
    std::array<char, 65536> buffer{};
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return tl::unexpected(last_error());
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > max_bytes) {
            return tl::unexpected(std::make_error_code(std::errc::file_too_large));
        }
        out.insert(out.end(), buffer.data(), buffer.data() + n);
    }
    return out;
}

}  // namespace

tl::expected<std::string, std::error_code> read_file_bounded(const std::filesystem::path& path,
                                                             std::size_t max_bytes) {
    return read_bounded<std::string>(path, max_bytes);
}

tl::expected<std::vector<std::uint8_t>, std::error_code> read_file_bytes_bounded(
    const std::filesystem::path& path, std::size_t max_bytes) {
    return read_bounded<std::vector<std::uint8_t>>(path, max_bytes);
}

}  // namespace desktop_ui
