#include "desktop-ui/portable.h"

#include <fstream>
#include <system_error>

#include "desktop-ui/log_targets.h"
#include "desktop-ui/once_value.h"
#include "logging/log.h"

namespace desktop_ui {

namespace fs = std::filesystem;

namespace {

bool is_marker_file(const fs::path& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec) return false;
    return fs::exists(status) && !fs::is_directory(status);
}

// Writes the empty probe file; returns the error text on failure.
std::optional<std::string> write_probe(const fs::path& probe) {
    errno = 0;
    std::ofstream out(probe, std::ios::binary | std::ios::trunc);
    if (!out) {
        const int err = errno != 0 ? errno : EIO;
        return std::error_code(err, std::generic_category()).message();
    }
    out.close();
    if (!out) return std::error_code(EIO, std::generic_category()).message();
    return std::nullopt;
}

}  // namespace

std::optional<fs::path> find_portable_marker(const fs::path& program_folder) {
    for (const auto name : {kPortableMarkerText, kPortableMarkerProduct}) {
        fs::path candidate = program_folder / fs::path(std::string(name));
        if (is_marker_file(candidate)) return candidate;
    }
    return std::nullopt;
}

PortableMode portable_mode_status(const std::optional<fs::path>& program_folder) {
    if (!program_folder) return {};
    auto marker = find_portable_marker(*program_folder);
    if (!marker) return {};

    const fs::path data_folder = *program_folder / fs::path(std::string(kPortableDataFolder));
    auto refuse = [&](std::string error) {
        return PortableMode{std::nullopt, PortableRefusal{*marker, data_folder, std::move(error)}};
    };

    std::error_code ec;
    fs::create_directories(data_folder, ec);
    if (ec) return refuse(ec.message());
    // create_directories succeeds quietly when a non-folder already holds the name.
    if (!fs::is_directory(data_folder, ec)) {
        return refuse(std::error_code(ENOTDIR, std::generic_category()).message());
    }

    const fs::path probe = data_folder / fs::path(std::string(kPortableWriteProbe));
    if (auto error = write_probe(probe)) return refuse(*error);
    fs::remove(probe, ec);  // a probe left behind does no harm
    return PortableMode{data_folder, std::nullopt};
}

std::optional<fs::path> program_folder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty() || !exe.has_parent_path()) return std::nullopt;
    return exe.parent_path();
}

std::string portable_refusal_log_text(const PortableRefusal& reason) {
    return "portable mode is off: " + reason.marker.string() + " was found, but " +
           reason.data_folder.string() + " can't be written (" + reason.error +
           "); settings are kept in the user folder instead";
}

PortableMode detect_portable_mode(const std::optional<fs::path>& folder) {
    PortableMode mode = portable_mode_status(folder);
    if (mode.settings_folder) {
        logging::info(kLogPortable, "portable mode: settings are kept in {}",
                      mode.settings_folder->string());
    } else if (mode.reason) {
        logging::warn(kLogPortable, "{}", portable_refusal_log_text(*mode.reason));
    }
    return mode;
}

const PortableMode& portable_mode() {
    static OnceValue<PortableMode> slot;
    return slot.get([] { return detect_portable_mode(program_folder()); });
}

}  // namespace desktop_ui
