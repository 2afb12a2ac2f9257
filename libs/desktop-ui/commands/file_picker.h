#pragma once
// Native file dialogs on a picker thread. A dialog blocks the thread that shows
// it, so each request runs on a short-lived "file-picker" thread that hands the
// chosen paths back; at most one dialog is open at a time, guarded by one
// shared flag. Preset answers (from the control channel) stand in for the
// dialog in automated runs.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/commands/save_close.h"

namespace desktop_ui {

enum class PickerKind : std::uint8_t { OpenOne, OpenMany, Folder, Save };

struct PickerFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot
};

struct PickerDialog {
    PickerKind kind = PickerKind::OpenOne;
    std::optional<std::string> title;
    std::vector<PickerFilter> filters;
    std::optional<std::string> suggested_name;
};

// Shows a dialog and waits for it; the chosen paths, empty when cancelled.
class PickerBackend {
  public:
    virtual ~PickerBackend() = default;
    virtual std::vector<std::string> show(const PickerDialog& dialog) = 0;
};

// The desktop's dialog through zenity.
std::shared_ptr<PickerBackend> zenity_picker();
// The zenity arguments for a dialog (without the program name).
std::vector<std::string> zenity_arguments(const PickerDialog& dialog);

// Takes the dialog-open flag and runs the backend on a "file-picker" thread;
// `deliver` runs there with the answer and must queue it for the interface
// thread (which clears the flag when it takes the answer). With preset paths
// no dialog is shown: `deliver` runs at once with them. Busy: the flag was
// already set; Failed: no thread could be started (the flag is cleared again).
// Should the thread end without delivering, the flag is cleared.
PickerStart start_picker(const std::shared_ptr<std::atomic<bool>>& busy,
                         std::shared_ptr<PickerBackend> backend, PickerDialog dialog,
                         std::optional<std::vector<std::string>> preset,
                         std::function<void(std::vector<std::string>)> deliver);

// Files a completion reads on the picker thread: larger ones are refused
// instead of being read whole.
inline constexpr std::uint64_t kMaxPickedFileBytes = 512ull * 1024 * 1024;
// Pictures taken from the clipboard or a picked image: no more pixels than a
// snapshot may have.
inline constexpr std::uint64_t kMaxPicturePixels = 64'000'000;

struct PickedFile {
    std::string path;
    tl::expected<std::shared_ptr<const std::vector<std::uint8_t>>, std::string> bytes;
};
// Reads each path, bounded; meant for the picker thread.
std::vector<PickedFile> read_picked_files(const std::vector<std::string>& paths,
                                          std::uint64_t max_bytes = kMaxPickedFileBytes);

// Checks a clipboard picture before it is copied or encoded: none when
// usable, else the reason.
std::optional<std::string> clipboard_picture_problem(std::uint64_t width, std::uint64_t height,
                                                     std::uint64_t byte_count);

}  // namespace desktop_ui
