#pragma once
// The two pieces of the custom window frame that talk to the window system:
// invisible resize zones along the window's border and the row of caption
// buttons (minimise, maximise or restore, close).

#include <imgui.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/dock/window_control.h"
#include "mardel-ui/dock_geometry.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::chrome {

using desktop_ui::ResizeDirection;

struct ResizeZone {
    ResizeDirection direction = ResizeDirection::North;
    mardel_ui::DockBox rect;
};

// Border thickness and corner length of the zones, in points.
inline constexpr float kResizeZoneThickness = 5;
inline constexpr float kResizeZoneCorner = 16;

// The twelve zones of a window's content rectangle: each corner an L of two
// rectangles, then the four straight edges between the corners.
std::array<ResizeZone, 12> resize_zones(const mardel_ui::DockBox& content);

ImGuiMouseCursor resize_cursor(ResizeDirection direction);

// Once per frame while the custom frame is shown: nothing is painted; a
// press on a zone starts a resize in its direction. A maximised or fullscreen
// window has no zones.
void draw_resize_edges(desktop_ui::WindowControl& window, const mardel_ui::DockBox& content);

enum class CaptionButton : std::uint8_t { Minimize = 0, Maximize = 1, Close = 2 };

// Translated labels of the buttons: accessible names and hover texts.
struct CaptionLabels {
    std::string minimize = "Minimize";
    std::string maximize = "Maximize";
    std::string restore = "Restore";
    std::string close = "Close";
};

struct CaptionColours {
    ImU32 text = IM_COL32(34, 34, 38, 255);
    ImU32 accent = IM_COL32(27, 99, 224, 255);
};

inline constexpr float kCaptionButtonSize = 24;
inline constexpr float kCaptionButtonGap = 6;

// The width a row of `count` caption buttons takes.
inline float caption_row_width(std::size_t count) {
    return count == 0 ? 0
                      : static_cast<float>(count) * kCaptionButtonSize +
                            static_cast<float>(count - 1) * kCaptionButtonGap;
}

// The caption colours of the theme palette.
CaptionColours caption_colours(const look::ThemePalette& palette);

// Draws the buttons in order into the current row and performs the command
// of an activated one. `widgets`, when given, records each button.
void caption_buttons(desktop_ui::WindowControl& window, std::span<const CaptionButton> buttons,
                     const CaptionLabels& labels, const CaptionColours& colours,
                     desktop_ui::WidgetTreeBuilder* widgets = nullptr);

// A coordinate snapped to the centre of its pixel.
inline float snap(float v) {
    return std::round(v) + 0.5f;
}

}  // namespace ui_imgui::chrome
