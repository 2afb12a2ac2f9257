#pragma once
// The interface palette: the light and dark colour sets every custom-drawn widget
// reads, the theme choice and how it resolves against the platform, colour blending
// and the eased hover/press animation. Pure data and arithmetic: no toolkit needed.

#include <cstdint>

#include "desktop-ui/workspace_setting_values.h"

namespace ui_imgui::look {

// A colour as the interface stores it: 8-bit red, green, blue, alpha with the colour
// channels premultiplied by alpha. Converted to the toolkit's straight-alpha form at
// one place only (to_toolkit_colour in theme.h).
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

constexpr Rgba opaque(std::uint32_t rgb) {
    return {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
            static_cast<std::uint8_t>(rgb), 255};
}
inline constexpr Rgba kTransparent{0, 0, 0, 0};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

// The user's choice, as the settings record keeps it.
using ThemeChoice = desktop_ui::ThemeChoice;
enum class PlatformTheme : std::uint8_t { Unknown, Light, Dark };

struct ThemePalette {
    Rgba window_bg, panel_bg, card_bg, sunken_bg, raised_bg, border, divider, text, text_secondary,
        text_muted, icon, hover_bg, pressed_bg, accent_soft, accent, accent_text, selection_bg,
        field_bg, accent_fill, shadow;
    std::uint8_t radius = 6;
    bool dark = false;
    friend bool operator==(const ThemePalette&, const ThemePalette&) = default;
};

ThemePalette light_palette();
ThemePalette dark_palette();
inline ThemePalette palette_for(bool dark) {
    return dark ? dark_palette() : light_palette();
}

// Dark wins for Dark, light for Light; System follows the platform and reads an
// unknown platform theme as light.
bool resolve_dark(ThemeChoice choice, PlatformTheme platform);

// "System", "Light", "Dark" as stored in the settings record.
const char* theme_choice_name(ThemeChoice choice);

// Channel-wise (1 - t)·a + t·b, rounded to nearest and clamped to 0..255.
Rgba lerp(Rgba a, Rgba b, float t);
// Every channel (alpha too) times k, rounded and clamped: a premultiplied fade.
Rgba scale(Rgba c, float k);
// The accent darkened by 22 % towards opaque black (stays opaque when opaque).
inline Rgba darkened(Rgba accent) {
    return lerp(accent, kBlack, 0.22f);
}

// Quadratic ease-out of a linear progress t in [0, 1].
inline float ease_out(float t) {
    return t * (2.0f - t);
}

// One animated factor: linear progress moved towards its target by dt / duration
// (a duration of 0 jumps). Returns the new linear progress.
float step_progress(float progress, bool target_on, float dt, float duration);

// Transition times of the shared custom-button animation.
inline constexpr float kHoverSeconds = 0.12f;
inline constexpr float kDownSeconds = 0.06f;

}  // namespace ui_imgui::look
