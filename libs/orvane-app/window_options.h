#pragma once
// The main window's options, and the per-user settings folder.

#include <filesystem>
#include <optional>
#include <string>

namespace orvane_app {

// The portable settings folder when portable mode is on, else the roaming
// folder ($XDG_CONFIG_HOME/KelvoraPDF); none when neither is known.
std::optional<std::filesystem::path> settings_folder(
    const std::optional<std::filesystem::path>& portable_folder);

enum class Renderer { Gpu, OpenGl };

struct WindowOptions {
    std::string title = "Kelvora PDF";
    std::string app_id = "com.kelvora.mirvel";
    float initial_width = 1440, initial_height = 920;  // logical points
    float min_width = 820, min_height = 520;
    bool drag_and_drop = true;
    // The framework's storage file lives here; none: the framework's default place.
    std::optional<std::filesystem::path> storage_folder;
    // OpenGL is the one back end; the GPU-first order is kept so a later back
    // end slots in without changing the start-up.
    Renderer renderer = Renderer::OpenGl;
};

WindowOptions native_window_options(bool use_gpu,
                                    const std::optional<std::filesystem::path>& settings);

}  // namespace orvane_app
