#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/environment.h"

namespace platform {
namespace {

std::optional<std::filesystem::path> absolute_env(const char* name) {
    auto value = env_nonempty(name);
    if (!value) return std::nullopt;
    std::filesystem::path p(*value);
    if (!p.is_absolute()) return std::nullopt;
    return p;
}

std::optional<std::filesystem::path> home_relative(const char* relative) {
    auto home = absolute_env("HOME");
    if (!home) return std::nullopt;
    return *home / relative;
}

}  // namespace

std::optional<std::filesystem::path> config_home() {
    if (auto p = absolute_env("XDG_CONFIG_HOME")) return p;
    return home_relative(".config");
}

std::optional<std::filesystem::path> data_home() {
    if (auto p = absolute_env("XDG_DATA_HOME")) return p;
    return home_relative(".local/share");
}

std::optional<std::filesystem::path> runtime_home() {
    return absolute_env("XDG_RUNTIME_DIR");
}

std::optional<std::filesystem::path> roaming_folder() {
    auto base = config_home();
    if (!base) return std::nullopt;
    return *base / kProductFolderName;
}

std::optional<std::filesystem::path> local_data_folder() {
    auto base = data_home();
    if (!base) return std::nullopt;
    return *base / kProductFolderName;
}

std::optional<std::filesystem::path> runtime_folder() {
    auto base = runtime_home();
    if (!base) return std::nullopt;
    return *base / kProductFolderName;
}

tl::expected<void, std::error_code> ensure_private_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    }
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    }
    if (!S_ISDIR(st.st_mode))
        return tl::unexpected(std::make_error_code(std::errc::not_a_directory));
    if (st.st_uid != ::geteuid())
        return tl::unexpected(std::make_error_code(std::errc::permission_denied));
    if ((st.st_mode & 0077) != 0 && ::chmod(folder.c_str(), 0700) != 0) {
        return tl::unexpected(std::error_code(errno, std::generic_category()));
    }
    return {};
}

}  // namespace platform
