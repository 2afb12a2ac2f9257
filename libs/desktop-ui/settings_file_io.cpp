#include "desktop-ui/settings_file_io.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/random.h"
#include "platform/unique_fd.h"

namespace desktop_ui {

namespace {

// Part of the target's name kept in the temporary name, so the name stays
// well under the file system's 255-byte limit.
constexpr std::size_t kMaxNameStemBytes = 128;

std::error_code last_error() { return {errno, std::generic_category()}; }

tl::expected<void, std::error_code> write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return tl::unexpected(last_error());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

std::string FileError::message() const {
    if (!code) return "every temporary file name tried is taken";
    return code.message();
}

tl::expected<void, FileError> write_file_atomic(const std::filesystem::path& target, std::string_view bytes,
                                                unsigned mode) {
    const std::string name = target.filename().string().substr(0, kMaxNameStemBytes);
    const auto folder = target.parent_path();
    platform::UniqueFd fd;
    std::filesystem::path temp;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && !fd.valid(); ++attempt) {
        std::array<std::uint8_t, 8> random{};
        if (auto ok = platform::random_bytes(random); !ok) return tl::unexpected(FileError{ok.error()});
        std::string suffix;
        for (auto b : random) suffix += fmt::format("{:02x}", b);
        temp = folder / fmt::format(".{}.{}.tmp", name, suffix);
        const int raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (raw >= 0) {
            fd = platform::UniqueFd(raw);
        } else if (errno != EEXIST) {
            return tl::unexpected(FileError{last_error()});
        }
    }
    if (!fd.valid()) return tl::unexpected(FileError{});

    auto fail = [&](std::error_code code) {
        fd.reset();
        ::unlink(temp.c_str());
        return tl::unexpected(FileError{code});
    };
    // The umask may have narrowed the mode; it never widens it, but be exact.
    if (::fchmod(fd.get(), static_cast<mode_t>(mode)) != 0) return fail(last_error());
    if (auto written = write_all(fd.get(), bytes); !written) return fail(written.error());
    if (::fsync(fd.get()) != 0) return fail(last_error());
    if (::close(fd.release()) != 0) return fail(last_error());
    if (::rename(temp.c_str(), target.c_str()) != 0) return fail(last_error());
    // Make the rename itself durable; a folder that cannot be opened only
    // loses that guarantee.
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return {};
}

namespace {

template <class Buffer>
tl::expected<Buffer, std::error_code> read_bounded(const std::filesystem::path& path, std::size_t max_bytes) {
    // Non-blocking so that a FIFO in place of the file cannot stall the open.
    platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return tl::unexpected(last_error());
    struct stat st{};
    if (::fstat(fd.get(), &st) != 0) return tl::unexpected(last_error());
    if (!S_ISREG(st.st_mode)) return tl::unexpected(std::make_error_code(std::errc::invalid_argument));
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

tl::expected<std::vector<std::uint8_t>, std::error_code> read_file_bytes_bounded(const std::filesystem::path& path,
                                                                                std::size_t max_bytes) {
    return read_bounded<std::vector<std::uint8_t>>(path, max_bytes);
}

}  // namespace desktop_ui
