#include "ui-imgui/look/palette.h"

#include <algorithm>
#include <cmath>

namespace ui_imgui::look {

ThemePalette light_palette() {
    ThemePalette p;
    p.window_bg = opaque(0xe9e9eb);
    p.panel_bg = opaque(0xffffff);
    p.card_bg = opaque(0xffffff);
    p.sunken_bg = opaque(0xf1f1f3);
    p.raised_bg = opaque(0xffffff);
    p.border = opaque(0xdadade);
    p.divider = opaque(0xe8e8eb);
    p.text = opaque(0x222226);
    p.text_secondary = opaque(0x5e5e66);
    p.text_muted = opaque(0x6b6b73);
    p.icon = opaque(0x44444b);
    p.hover_bg = opaque(0xf0f0f3);
    p.pressed_bg = opaque(0xe4e4e9);
    p.accent_soft = opaque(0xe6eefd);
    p.accent = opaque(0x1b63e0);
    p.accent_text = opaque(0x1755c4);
    p.selection_bg = opaque(0xe3ecfd);
    p.field_bg = opaque(0xffffff);
    p.accent_fill = opaque(0x1b63e0);
    p.shadow = {0, 0, 0, 0x22};
    p.radius = 6;
    p.dark = false;
    return p;
}

ThemePalette dark_palette() {
    ThemePalette p;
    p.window_bg = opaque(0x1b1b1e);
    p.panel_bg = opaque(0x26262a);
    p.card_bg = opaque(0x26262a);
    p.sunken_bg = opaque(0x19191c);
    p.raised_bg = opaque(0x2e2e33);
    p.border = opaque(0x3c3c43);
    p.divider = opaque(0x333339);
    p.text = opaque(0xececef);
    p.text_secondary = opaque(0xaeaeb6);
    p.text_muted = opaque(0x97979e);
    p.icon = opaque(0xd4d4da);
    p.hover_bg = opaque(0x34343a);
    p.pressed_bg = opaque(0x3e3e45);
    p.accent_soft = opaque(0x233a63);
    p.accent = opaque(0x4b8bf5);
    p.accent_text = opaque(0x8cb6fa);
    p.selection_bg = opaque(0x243657);
    p.field_bg = opaque(0x1e1e22);
    p.accent_fill = opaque(0x3d7dee);
    p.shadow = {0, 0, 0, 0x78};
    p.radius = 6;
    p.dark = true;
    return p;
}

bool resolve_dark(ThemeChoice choice, PlatformTheme platform) {
    switch (choice) {
        case ThemeChoice::Dark:
            return true;
        case ThemeChoice::Light:
            return false;
        case ThemeChoice::System:
            return platform == PlatformTheme::Dark;
    }
    return false;
}

const char* theme_choice_name(ThemeChoice choice) {
    switch (choice) {
        case ThemeChoice::System:
            return "System";
        case ThemeChoice::Light:
            return "Light";
        case ThemeChoice::Dark:
            return "Dark";
    }
    return "Light";
}

namespace {
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
}
}  // namespace

Rgba lerp(Rgba a, Rgba b, float t) {
    auto mix = [t](std::uint8_t x, std::uint8_t y) { return channel((1.0f - t) * x + t * y); };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

Rgba scale(Rgba c, float k) {
    return {channel(c.r * k), channel(c.g * k), channel(c.b * k), channel(c.a * k)};
}

float step_progress(float progress, bool target_on, float dt, float duration) {
    const float target = target_on ? 1.0f : 0.0f;
    if (!(duration > 0.0f)) return target;
    const float step = std::max(dt, 0.0f) / duration;
    return target_on ? std::min(1.0f, progress + step) : std::max(0.0f, progress - step);
}

}  // namespace ui_imgui::look
