#pragma once
// Whole-file writes that leave the target either as it was or replaced by the
// complete new content, never by a part of it: the bytes go into a new
// temporary sibling, are flushed to the disk, and the sibling is renamed over
// the target. Every file the program writes from memory goes through here.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

namespace platform {

// How many temporary names are tried before giving up. A clash of two random
// 64-bit names is already unlikely; sixteen in a row mean something else is
// going on (another program creating exactly these names).
inline constexpr int kAtomicWriteAttempts = 16;

// Bytes of the target's name kept in the temporary name, so the temporary
// name stays well under the file system's 255-byte limit.
inline constexpr std::size_t kAtomicWriteStemBytes = 128;

struct AtomicWriteError {
    enum class Kind : std::uint8_t {
        System,         // `code` says what the system refused
        AlreadyExists,  // every temporary name tried was taken
    };
    Kind kind = Kind::System;
    std::error_code code;
    std::string message() const;
};

struct AtomicWriteOptions {
    // Exact permission bits of the new file. None: the bits of the regular file
    // being replaced, so a private file stays private; 0666 narrowed by the
    // umask when there is none, as for any file the user creates.
    std::optional<unsigned> mode;
};

tl::expected<void, AtomicWriteError> write_file_atomic(const std::filesystem::path& target,
                                                       std::string_view bytes,
                                                       const AtomicWriteOptions& options = {});

// The name of the temporary sibling for `target` under one 64-bit value:
// "." + stem + ".orvane-" + 16 hexadecimal digits + ".tmp" in the target's
// folder ("." when it has none). The stem is the target's final component cut
// to whole UTF-8 characters within kAtomicWriteStemBytes, or "save" when the
// component is missing or not UTF-8.
std::filesystem::path atomic_write_temporary_path(const std::filesystem::path& target,
                                                  std::uint64_t value);

// SipHash-1-3 of one 64-bit word (little-endian) under a 128-bit key.
std::uint64_t siphash13_u64(std::uint64_t k0, std::uint64_t k1, std::uint64_t message);

}  // namespace platform
