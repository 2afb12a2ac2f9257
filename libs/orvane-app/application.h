#pragma once
// The application object the window drives every frame, and the creator
// that builds it once the window exists: the application state with the
// stored settings applied, the services wired, recovery offered, the
// command line's documents opened and its interface options applied.

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/environment.h"
#include "desktop-ui/frame/frame_context.h"
#include "desktop-ui/frame/input_events.h"
#include "desktop-ui/settings_storage.h"
#include "orvane-app/shell_creator.h"

namespace orvane_app {

// The start-up splash overlay's state; its clock starts on its first frame.
struct SplashState {
    std::optional<double> started_at;
    std::string product = "Kelvora PDF";
    std::string version = "0.8.0";
    std::string channel = "Alpha";
    std::string subtitle = "PDF documents";
    bool finished = false;
};

struct Application {
    desktop_ui::AppState state;
    SplashState splash;
};

// The settings are stored this often and once more at exit.
inline constexpr std::chrono::seconds kSettingsStorePeriod{30};
// What the window is cleared with before the interface draws: red, green,
// blue 8/255 and alpha 180/255.
inline constexpr std::array<float, 4> kBackgroundColour = {8.0F / 255.0F, 8.0F / 255.0F,
                                                           8.0F / 255.0F, 180.0F / 255.0F};
// The storage key of the settings record, and the earlier product's key.
inline constexpr std::string_view kSettingsKey = "orvane";

// Before the toolkit reads the frame's input.
void filter_raw_input(Application& app, desktop_ui::FrameContext& ctx, desktop_ui::RawInput& input);
// The per-frame update; draws nothing.
void run_frame_logic(Application& app, desktop_ui::FrameContext& ctx);
// Writes the settings record as text under "orvane" (the caller flushes).
void store_settings(const Application& app, desktop_ui::SettingsStorage& storage);

// What the window supplies to the creator.
struct CreationContext {
    desktop_ui::SettingsStorage* storage = nullptr;  // none: defaults stay, nothing is stored
    // Asks the window for a frame; callable from any thread.
    std::function<void()> request_frame;
    // Brings the window out of the minimised state and gives it the focus.
    std::function<void()> raise_window;
    // A diagnostic line naming the renderer.
    std::string renderer;
    desktop_ui::EnvLookup env = desktop_ui::process_env;
    std::optional<std::filesystem::path> recovery_dir;
    desktop_ui::ControlServerLimits control_limits;
};

// Whether KV_NO_SPLASH leaves the splash on: unset, empty or exactly "0".
bool splash_wanted(const desktop_ui::EnvLookup& env);

// Fails only when the control channel was asked for and cannot start.
tl::expected<std::unique_ptr<Application>, std::string> create_application(
    CreatorInput& input, const CreationContext& context);

}  // namespace orvane_app
