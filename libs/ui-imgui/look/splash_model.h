#pragma once
// The start-up splash's timing and colours: held for 1.4 s from its first frame,
// then faded out over 0.35 s (at once on a click or key press while held). Pure
// state machine; the drawing is in splash.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui-imgui/look/palette.h"

namespace ui_imgui::look {

inline constexpr double kSplashHoldSeconds = 1.4;
inline constexpr double kSplashFadeSeconds = 0.35;

struct SplashState {
    std::optional<std::string> version_text;
    std::optional<double> shown_since;  // seconds of a monotonic clock
    std::optional<double> fade_start;
    std::string title = "Kelvora PDF";
    std::string version = "0.8.0";
    std::string badge = "Alpha";
    std::string subtitle = "PDF documents";
    std::string footer_note;
    bool finished = false;
};

// The desktop program's splash for the start-up locale code; switched off (finished
// from the start) when KV_NO_SPLASH holds a value other than "" and "0".
SplashState make_splash_state(std::string_view locale_code, const char* kv_no_splash);

// Advances the state to `now` and gives the frame's opacity, or none when nothing
// is drawn (finished, or fully faded).
std::optional<float> splash_opacity(SplashState& state, double now);

// A click or key press: starts the fade at once while the splash is still held.
void dismiss_splash(SplashState& state, double now);

struct SplashColours {
    Rgba background, tile, white, title, muted, badge;
};
// The colours at opacity o, premultiplied: each channel value·o + 0.5 truncated.
SplashColours splash_colours(bool dark, float opacity);

// The version line: the version text when present, else "Version " + version.
std::string splash_version_line(const SplashState& state);

}  // namespace ui_imgui::look
