#include "desktop-ui/control_file.h"

#include <nlohmann/json.hpp>

#include "platform/atomic_write.h"

namespace desktop_ui {

std::string ControlFileError::message() const {
    switch (kind) {
        case Kind::NotAFileName:
            return "not a file name";
        case Kind::NoFreeTemporaryName:
            return "no free name for the control file's temporary copy";
        case Kind::System:
            break;
    }
    return system.message();
}

std::string control_file_text(uint16_t port, const std::string& token, pid_t pid) {
    nlohmann::json j = {{"pid", static_cast<int64_t>(pid)}, {"port", port}, {"token", token}};
    return j.dump();
}

tl::expected<void, ControlFileError> write_control_file(const std::filesystem::path& file,
                                                        uint16_t port, const std::string& token,
                                                        pid_t pid) {
    const std::filesystem::path name = file.filename();
    if (name.empty() || name == "." || name == "..") {
        return tl::unexpected(ControlFileError{ControlFileError::Kind::NotAFileName, {}});
    }
    // Created new with mode 0600 and never through a symbolic link, so the
    // token is only ever readable by the user.
    auto written = platform::write_file_atomic(file, control_file_text(port, token, pid), {0600});
    if (written) return {};
    if (written.error().kind == platform::AtomicWriteError::Kind::AlreadyExists) {
        return tl::unexpected(ControlFileError{ControlFileError::Kind::NoFreeTemporaryName, {}});
    }
    return tl::unexpected(ControlFileError{ControlFileError::Kind::System, written.error().code});
}

}  // namespace desktop_ui
