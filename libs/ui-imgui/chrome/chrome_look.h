#pragma once
// What the window chrome's custom widgets take from the interface look:
// icons from the look's icon set, widgets recorded into the frame's widget
// tree, colours converted once, and blending on toolkit colours.

#include <imgui.h>

#include <functional>
#include <string_view>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::chrome {

// Draws a named interface icon at a size and colour, centred in a rectangle.
using IconPainter = std::function<void(ImDrawList*, ImVec2 min, ImVec2 max, std::string_view name,
                                       float size, ImU32 colour)>;

// The look's icons when its icon set is installed, else `fallback`.
IconPainter look_icons_or(IconPainter fallback);

// A toolkit colour (straight alpha) as the look's premultiplied colour.
look::Rgba premultiplied(ImU32 colour);

// Records a widget into `tree` when given, else into the look's widget tree.
void record_into(desktop_ui::WidgetTreeBuilder* tree, ImGuiID id, desktop_ui::WidgetNode node);

// Per-channel a * (1 - t) + b * t, rounded and clamped.
ImU32 mix_colour(ImU32 a, ImU32 b, float t);
// Every channel (alpha included) scaled, rounded and clamped.
ImU32 scale_colour(ImU32 colour, float factor);

}  // namespace ui_imgui::chrome
