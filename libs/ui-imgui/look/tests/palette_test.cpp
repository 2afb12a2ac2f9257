#include "ui-imgui/look/palette.h"

#include <gtest/gtest.h>

namespace ui_imgui::look {
namespace {

TEST(Palette, LightAndDarkValues) {
    const ThemePalette light = light_palette();
    const ThemePalette dark = dark_palette();
    EXPECT_EQ(light.window_bg, opaque(0xe9e9eb));
    EXPECT_EQ(dark.window_bg, opaque(0x1b1b1e));
    EXPECT_EQ(light.accent, opaque(0x1b63e0));
    EXPECT_EQ(dark.accent, opaque(0x4b8bf5));
    EXPECT_EQ(light.field_bg, opaque(0xffffff));
    EXPECT_EQ(dark.field_bg, opaque(0x1e1e22));
    EXPECT_EQ(light.shadow, (Rgba{0, 0, 0, 0x22}));
    EXPECT_EQ(dark.shadow, (Rgba{0, 0, 0, 0x78}));
    EXPECT_EQ(light.radius, 6);
    EXPECT_EQ(dark.radius, 6);
    EXPECT_FALSE(light.dark);
    EXPECT_TRUE(dark.dark);
    EXPECT_NE(light, dark);
}

TEST(Palette, ResolvingTheChoice) {
    struct Case {
        ThemeChoice choice;
        PlatformTheme platform;
        bool dark;
    } cases[] = {
        {ThemeChoice::System, PlatformTheme::Unknown, false},
        {ThemeChoice::System, PlatformTheme::Dark, true},
        {ThemeChoice::System, PlatformTheme::Light, false},
        {ThemeChoice::Light, PlatformTheme::Dark, false},
        {ThemeChoice::Dark, PlatformTheme::Light, true},
        {ThemeChoice::Dark, PlatformTheme::Unknown, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolve_dark(c.choice, c.platform), c.dark)
            << theme_choice_name(c.choice) << " " << static_cast<int>(c.platform);
}

TEST(Palette, BlendingRoundsAndClamps) {
    EXPECT_EQ(lerp(kTransparent, kWhite, 0.5f), (Rgba{128, 128, 128, 128}));
    EXPECT_EQ(lerp(opaque(0x102030), opaque(0x102030), 0.3f), opaque(0x102030));
    // The darkened light accent: colour channels times 0.78, alpha stays opaque.
    EXPECT_EQ(darkened(opaque(0x1b63e0)), (Rgba{21, 77, 175, 255}));
    EXPECT_EQ(scale(opaque(0x1b63e0), 0.45f), (Rgba{12, 45, 101, 115}));
}

TEST(Palette, AnimationProgress) {
    float t = 0;
    for (int i = 0; i < 6; ++i) t = step_progress(t, true, 0.02f, kHoverSeconds);
    EXPECT_FLOAT_EQ(t, 1.0f);  // 0.12 s reaches the hover target
    EXPECT_FLOAT_EQ(step_progress(0.0f, true, 0.03f, kDownSeconds), 0.5f);
    EXPECT_FLOAT_EQ(ease_out(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(step_progress(0.3f, true, 0.0f, 0.0f), 1.0f);  // no animation: jump
    EXPECT_FLOAT_EQ(step_progress(0.3f, false, 0.0f, 0.0f), 0.0f);
}

}  // namespace
}  // namespace ui_imgui::look
