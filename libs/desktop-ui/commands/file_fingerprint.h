#pragma once
// A cheap way to notice that another program rewrote a document's file: the
// file's size, modification time and inode, read from its metadata without
// reading the contents.

#include <cstdint>
#include <optional>
#include <string>

namespace desktop_ui {

struct FileFingerprintValues {
    std::uint64_t size = 0;
    std::uint64_t modified_ns = 0;  // nanoseconds since 1970
    std::uint64_t inode = 0;        // an atomic rewrite gives a new one
    friend bool operator==(const FileFingerprintValues&, const FileFingerprintValues&) = default;
};

// Absent when the path cannot be read or is not a plain file (following links).
using FileFingerprint = std::optional<FileFingerprintValues>;

FileFingerprint file_fingerprint(const std::string& path);

}  // namespace desktop_ui
