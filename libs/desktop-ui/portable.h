#pragma once
// Portable mode: a marker file beside the program moves the program's
// settings, recovery snapshots and copied images into a data folder beside
// the program instead of the per-user folders.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace desktop_ui {

// Marker files, looked for in this order.
inline constexpr std::string_view kPortableMarkerText = "portable.txt";
inline constexpr std::string_view kPortableMarkerProduct = "KelvoraPDF.portable";
// The data folder created beside the program, and the probe that proves it writable.
inline constexpr std::string_view kPortableDataFolder = "KelvoraPDFData";
inline constexpr std::string_view kPortableWriteProbe = ".write-test";

// Why a marker was found but portable mode could not be used.
struct PortableRefusal {
    std::filesystem::path marker;
    std::filesystem::path data_folder;
    std::string error;
};

struct PortableMode {
    // The portable data folder; none when the program is not portable.
    std::optional<std::filesystem::path> settings_folder;
    // Set only when a marker was found and the data folder was unusable.
    std::optional<PortableRefusal> reason;

    bool is_portable() const { return settings_folder.has_value(); }
};

// "portable.txt", else "KelvoraPDF.portable", in the folder; a marker must
// exist and not be a folder. Unreadable metadata counts as absent.
std::optional<std::filesystem::path> find_portable_marker(
    const std::filesystem::path& program_folder);

// Decides portable mode for a program folder (none: not portable). With a
// marker, creates the data folder and writes and removes the probe file.
// Logs nothing.
PortableMode portable_mode_status(const std::optional<std::filesystem::path>& program_folder);

// The folder that holds the running program file, found through
// /proc/self/exe; none when it cannot be found.
std::optional<std::filesystem::path> program_folder();

// portable_mode_status for the folder, with the log line that reports the
// outcome under the portable-mode log target.
PortableMode detect_portable_mode(const std::optional<std::filesystem::path>& program_folder);

// The process-wide decision, made on first use for the running program's
// folder and never re-examined (a marker added later takes effect at the
// next start).
const PortableMode& portable_mode();

// The log line's text for a refusal.
std::string portable_refusal_log_text(const PortableRefusal& reason);

}  // namespace desktop_ui
