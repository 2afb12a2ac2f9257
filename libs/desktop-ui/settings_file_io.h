#pragma once
// Whole-file reads and writes of the settings storage and the recovery
// store. Writes go to a temporary sibling that is flushed and then renamed
// over the target, so a crash leaves the old file or the new one, never a
// part of either.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui {

struct FileError {
    // The system's error; empty when every temporary name tried was taken.
    std::error_code code;
    std::string message() const;
};

// Files the program writes for the user alone.
inline constexpr unsigned kPrivateFileMode = 0600;

// Temporary names are tried this many times before giving up: a clash is
// already a one-in-2^64 event, repeated clashes mean something else is wrong.
inline constexpr int kTemporaryNameAttempts = 16;

tl::expected<void, FileError> write_file_atomic(const std::filesystem::path& target,
                                                std::string_view bytes,
                                                unsigned mode = kPrivateFileMode);

// The whole file, refused with EFBIG when it is larger than `max_bytes`.
tl::expected<std::string, std::error_code> read_file_bounded(const std::filesystem::path& path,
                                                             std::size_t max_bytes);
tl::expected<std::vector<std::uint8_t>, std::error_code> read_file_bytes_bounded(
    const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace desktop_ui
