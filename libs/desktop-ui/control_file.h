#pragma once
// The control file tells a local client where the control channel listens and
// which token opens it: {"pid":..,"port":..,"token":".."}.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <tl/expected.hpp>

namespace desktop_ui {

struct ControlFileError {
    enum class Kind { NotAFileName, NoFreeTemporaryName, System };
    Kind kind = Kind::System;
    std::error_code system;

    std::string message() const;
};

// Compact JSON, keys in ascending byte order, no trailing line break.
std::string control_file_text(uint16_t port, const std::string& token, pid_t pid);

// Writes the file through a temporary sibling created new (O_EXCL, mode 0600,
// never through a symbolic link) and renamed over `file`, so a reader sees
// either the old file or the whole new one, and nobody else can read the token.
tl::expected<void, ControlFileError> write_control_file(const std::filesystem::path& file,
                                                        uint16_t port, const std::string& token,
                                                        pid_t pid);

}  // namespace desktop_ui
