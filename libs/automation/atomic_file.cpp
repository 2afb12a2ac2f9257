#include "automation/atomic_file.h"

#include <fmt/format.h>

#include "platform/atomic_write.h"

namespace automation {
namespace {

tl::unexpected<FileWriteError> failure(FileWriteError::Kind kind, const std::filesystem::path& path,
                                       std::error_code code = {}) {
    return tl::unexpected(FileWriteError{kind, path.string(), code});
}

}  // namespace

std::string tool_error_with_path(const std::filesystem::path& path, const std::error_code& error) {
    return fmt::format("{}: {}", path.string(), error.message());
}

std::string FileWriteError::message() const {
    switch (kind) {
        case Kind::IsFolder:
            return fmt::format("{}: is a folder, not a file", path);
        case Kind::NotFilePath:
            return fmt::format("{}: not a file path", path);
        case Kind::NamesTaken:
            return fmt::format("{}: every temporary file name tried is taken", path);
        case Kind::Folder:
        case Kind::System:
            break;
    }
    return fmt::format("{}: {}", path, code.message());
}

tl::expected<void, FileWriteError> write_file_atomic(const std::filesystem::path& path,
                                                     std::string_view bytes) {
    namespace fs = std::filesystem;
    std::error_code status_error;
    if (fs::is_directory(path, status_error)) return failure(FileWriteError::Kind::IsFolder, path);
    const fs::path name = path.filename();
    if (name.empty() || name == "." || name == "..")
        return failure(FileWriteError::Kind::NotFilePath, path);
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    std::error_code folder_error;
    fs::create_directories(folder, folder_error);
    if (folder_error) return failure(FileWriteError::Kind::Folder, folder, folder_error);

    auto written = platform::write_file_atomic(path, bytes);
    if (written) return {};
    if (written.error().kind == platform::AtomicWriteError::Kind::AlreadyExists)
        return failure(FileWriteError::Kind::NamesTaken, folder);
    return failure(FileWriteError::Kind::System, path, written.error().code);
}

}  // namespace automation
