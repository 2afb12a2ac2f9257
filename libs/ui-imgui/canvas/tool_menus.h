#pragma once
// The toolbar's comment and fill-and-sign tool menus: one row per tool with
// its icon, its label cut to fit and a check mark on the active tool. The
// chosen row's command id comes back; the caller runs it and closes the menu.

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui-imgui/look/palette.h"

namespace ui_imgui {

// Menu 0 notes, 1 text markup, 2 drawing.
std::optional<std::string_view> comment_tools_menu(std::uint8_t group, bool comment_tool_active,
                                                   std::uint8_t comment_kind,
                                                   look::Rgba icon_colour, look::Rgba check_colour);
// The six fill-and-sign rows (the signature entries follow them elsewhere).
std::optional<std::string_view> fill_sign_tools_menu(std::uint8_t current_item,
                                                     look::Rgba icon_colour,
                                                     look::Rgba check_colour);

}  // namespace ui_imgui
