#include "desktop-ui/commands/file_fingerprint.h"

#include <sys/stat.h>

namespace desktop_ui {

FileFingerprint file_fingerprint(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    if (!S_ISREG(info.st_mode)) return std::nullopt;
    FileFingerprintValues values;
    values.size = static_cast<std::uint64_t>(info.st_size);
    values.modified_ns = static_cast<std::uint64_t>(info.st_mtim.tv_sec) * 1'000'000'000u +
                         static_cast<std::uint64_t>(info.st_mtim.tv_nsec);
    values.inode = static_cast<std::uint64_t>(info.st_ino);
    return values;
}

}  // namespace desktop_ui
