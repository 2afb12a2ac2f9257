#pragma once
// The whole-file write of the automation tools: the target's folder is made
// when missing, and the bytes replace the target in one rename (the platform
// layer's atomic write), so a reader sees the old file or the complete new one.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

namespace automation {

struct FileWriteError {
    enum class Kind : std::uint8_t {
        IsFolder,     // the target is an existing folder
        NotFilePath,  // the target has no final name
        Folder,       // the folder could not be made
        NamesTaken,   // every temporary name tried was taken
        System,       // writing, flushing or renaming failed
    };
    Kind kind = Kind::System;
    // The target, or the folder for Folder and NamesTaken.
    std::string path;
    std::error_code code;
    std::string message() const;
};

// Creates or replaces `path` with `bytes`; the folder and any missing folder
// above it are created first. A replaced file keeps its permission bits.
tl::expected<void, FileWriteError> write_file_atomic(const std::filesystem::path& path,
                                                     std::string_view bytes);

// "{path}: {error}" for a failed operation on a named file.
std::string tool_error_with_path(const std::filesystem::path& path, const std::error_code& error);

}  // namespace automation
