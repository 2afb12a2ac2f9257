#pragma once
// An advisory whole-file lock (flock) that serialises cooperating processes.

#include <filesystem>
#include <system_error>
#include <tl/expected.hpp>

#include "platform/unique_fd.h"

namespace platform {

class FileLock {
  public:
    // Opens the lock file for reading and writing, creating it (mode 0600) when
    // missing and never truncating it. The lock is not taken yet.
    static tl::expected<FileLock, std::error_code> open(const std::filesystem::path& path);

    // One non-blocking attempt at the exclusive lock. Another holder gives
    // std::errc::operation_would_block.
    tl::expected<void, std::error_code> try_lock_exclusive();

    // Closing the file releases the lock.
    void close() { fd_.reset(); }

  private:
    explicit FileLock(UniqueFd fd) : fd_(std::move(fd)) {}
    UniqueFd fd_;
};

}  // namespace platform
