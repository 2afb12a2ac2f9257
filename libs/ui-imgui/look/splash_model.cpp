#include "ui-imgui/look/splash_model.h"

#include <algorithm>

namespace ui_imgui::look {

SplashState make_splash_state(std::string_view locale_code, const char* kv_no_splash) {
    SplashState state;
    if (locale_code == "ar")
        state.subtitle = "\xD9\x85\xD8\xB3\xD8\xAA\xD9\x86\xD8\xAF\xD8\xA7\xD8\xAA PDF";
    const std::string_view off = kv_no_splash ? kv_no_splash : "";
    state.finished = !off.empty() && off != "0";
    return state;
}

std::optional<float> splash_opacity(SplashState& state, double now) {
    if (state.finished) return std::nullopt;
    if (!state.shown_since) state.shown_since = now;
    const double fade_begin =
        state.fade_start ? *state.fade_start : *state.shown_since + kSplashHoldSeconds;
    if (now < fade_begin) return 1.0f;
    // A small allowance so that hold + fade reached in floating point counts as reached.
    const double t = (now - fade_begin) / kSplashFadeSeconds + 1e-9;
    if (t >= 1.0) {
        state.finished = true;
        return std::nullopt;
    }
    const double o = 1.0 - t;
    if (o <= 0.0) return std::nullopt;
    return static_cast<float>(o);
}

void dismiss_splash(SplashState& state, double now) {
    if (state.finished || state.fade_start || !state.shown_since) return;
    if (now < *state.shown_since + kSplashHoldSeconds) state.fade_start = now;
}

namespace {
Rgba fade(std::uint32_t rgb, float o) {
    auto ch = [o](unsigned v) {
        return static_cast<std::uint8_t>(
            std::clamp(static_cast<int>(static_cast<float>(v) * o + 0.5f), 0, 255));
    };
    return {ch((rgb >> 16) & 0xFF), ch((rgb >> 8) & 0xFF), ch(rgb & 0xFF), ch(255)};
}
}  // namespace

SplashColours splash_colours(bool dark, float o) {
    SplashColours c;
    c.background = fade(dark ? 0x101418 : 0xF4F7F9, o);
    c.tile = fade(0x0891B2, o);
    c.white = fade(0xFFFFFF, o);
    c.title = fade(dark ? 0xEBEBEB : 0x191919, o);
    c.muted = fade(dark ? 0x969696 : 0x5F5F5F, o);
    c.badge = fade(0x0891B2, o);
    return c;
}

std::string splash_version_line(const SplashState& state) {
    return state.version_text ? *state.version_text : "Version " + state.version;
}

}  // namespace ui_imgui::look
