#pragma once
// The interface theme on the toolkit: the palette stored per context, the colours,
// radii and spacing of ImGuiStyle, and the shared hover/press animation of custom
// buttons.

#include <imgui.h>

#include <utility>

#include "ui-imgui/look/palette.h"

namespace ui_imgui::look {

// Stores the palette for `dark` and styles the toolkit to match it.
void apply_theme(bool dark);
// The stored palette; the light palette before any apply_theme.
ThemePalette current_theme();

// What the application keeps: the choice and the resolved flag.
struct ThemeRecord {
    ThemeChoice choice = ThemeChoice::Light;
    bool dark = false;
};
// Records the choice and applies it at once when a toolkit context exists (before
// the first frame only the record changes: dark = (choice == Dark)).
void set_theme(ThemeRecord& record, ThemeChoice choice, PlatformTheme platform);
// Per frame: follows the platform while the choice is System; applies only on change.
// Returns whether it applied.
bool follow_platform_theme(ThemeRecord& record, PlatformTheme platform);

// Hover and press factors (0..1, eased) of a custom button with this id.
struct ButtonAnim {
    float hover = 0;
    float down = 0;
};
ButtonAnim chrome_button_anim(ImGuiID id, bool hovered, bool held);
// Whether animations run (false: factors jump to their targets).
void set_animations_enabled(bool enabled);

// Tooltips show after this long over the same widget.
inline constexpr float kTooltipDelaySeconds = 0.35f;
// Shows `text` as the hovered item's tooltip once the delay has passed.
void delayed_tooltip(const char* text);

}  // namespace ui_imgui::look
