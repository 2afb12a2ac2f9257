#include "cli/output.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>

#include "platform/atomic_write.h"

namespace cli {
namespace {

std::recursive_mutex& stdout_mutex() {
    static std::recursive_mutex m;
    return m;
}
std::mutex& stderr_mutex() {
    static std::mutex m;
    return m;
}

// Retries on interruption and continues after partial writes.
std::error_code write_fd(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return {errno, std::generic_category()};
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

}  // namespace

CommandResult print_stdout(std::string_view text) {
    std::lock_guard lock(stdout_mutex());
    std::string line(text);
    line.push_back('\n');
    // Nothing is buffered above the descriptor, so the write is the flush.
    if (auto error = write_fd(STDOUT_FILENO, line))
        return tl::unexpected(CliError::stdout_failed(error));
    return {};
}

void write_stderr(std::string_view text) {
    std::lock_guard lock(stderr_mutex());
    const auto error = write_fd(STDERR_FILENO, text);
    (void)error;
}

tl::expected<SharedBytes, std::string> read_document_bytes(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return tl::unexpected(path_error_text(path, {errno, std::generic_category()}));
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        return tl::unexpected(
            path_error_text(path, std::make_error_code(std::errc::is_a_directory)));
    }
    // Read straight into a buffer of the file's size; what a file that grew
    // meanwhile (or reported no size) holds beyond it is appended in chunks.
    bytes->resize(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0);
    std::size_t filled = 0;
    std::uint8_t chunk[65536];
    for (;;) {
        const bool room = filled < bytes->size();
        const ssize_t n = room ? ::read(fd, bytes->data() + filled, bytes->size() - filled)
                               : ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::error_code error(errno, std::generic_category());
            ::close(fd);
            return tl::unexpected(path_error_text(path, error));
        }
        if (n == 0) break;
        if (!room) bytes->insert(bytes->end(), chunk, chunk + n);
        filled += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes->resize(filled);
    return SharedBytes(std::move(bytes));
}

tl::expected<std::string, std::error_code> read_file_prefix(const std::string& path,
                                                            std::size_t limit) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return tl::unexpected(std::error_code(errno, std::generic_category()));
    std::string out;
    char chunk[16384];
    while (out.size() < limit) {
        const ssize_t n = ::read(fd, chunk, std::min(sizeof chunk, limit - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::error_code error(errno, std::generic_category());
            ::close(fd);
            return tl::unexpected(error);
        }
        if (n == 0) break;
        out.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

tl::expected<void, std::error_code> write_file_replacing(const std::string& path,
                                                         std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty())
        return tl::unexpected(std::make_error_code(std::errc::is_a_directory));
    // An existing directory at the target must not be replaced by a file.
    std::error_code status_error;
    if (fs::is_directory(target, status_error))
        return tl::unexpected(std::make_error_code(std::errc::is_a_directory));
    auto written = platform::write_file_atomic(target, bytes);
    if (!written) return tl::unexpected(written.error().code);
    return {};
}

}  // namespace cli
