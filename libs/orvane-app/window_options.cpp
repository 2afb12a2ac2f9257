#include "orvane-app/window_options.h"

#include "platform/folders.h"

namespace orvane_app {

std::optional<std::filesystem::path> settings_folder(
    const std::optional<std::filesystem::path>& portable_folder) {
    if (portable_folder) return portable_folder;
    return platform::roaming_folder();
}

WindowOptions native_window_options(bool use_gpu,
                                    const std::optional<std::filesystem::path>& settings) {
    WindowOptions o;
    o.storage_folder = settings;
    o.renderer = use_gpu ? Renderer::Gpu : Renderer::OpenGl;
    return o;
}

}  // namespace orvane_app
