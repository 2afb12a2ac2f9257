#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace platform {

tl::expected<FileLock, std::error_code> FileLock::open(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return tl::unexpected(std::error_code(errno, std::generic_category()));
    return FileLock(UniqueFd(fd));
}

tl::expected<void, std::error_code> FileLock::try_lock_exclusive() {
    if (!fd_.valid()) return tl::unexpected(std::make_error_code(std::errc::bad_file_descriptor));
    while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno == EWOULDBLOCK)
            return tl::unexpected(std::make_error_code(std::errc::operation_would_block));
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    }
    return {};
}

}  // namespace platform
