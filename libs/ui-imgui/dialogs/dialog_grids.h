#pragma once
// The two-column grids of the dialogs: the label-and-value grid of the
// document properties (its heading rows and property rows, mirrored in a
// right-to-left interface) and the keyboard shortcuts grid, whose keys stay
// in the left column in every language.

#include <imgui.h>

#include <span>
#include <string_view>

#include "desktop-ui/dialogs/dialog_texts.h"

namespace ui_imgui::dialogs {

// Opens the properties grid ("props"): two columns at least 140 points wide,
// 18 points across and 8 down between cells; false when nothing is drawn
// (then no end call follows).
bool begin_properties_grid();
void end_properties_grid();

// A heading alone on a grid row, in the semibold family at 12.5 points (the
// text already translated). In a right-to-left interface the first cell
// stays empty and the heading stands in the second, aligned right.
void grid_heading_row(std::string_view text);

// One row: the caption (English, translated here unless `translate` is
// false) in `caption_colour` and the value; an empty value shows an em dash
// in `empty_colour`. The value cell comes first in a right-to-left
// interface.
void property_row(std::string_view caption, std::string_view value, ImU32 caption_colour,
                  ImU32 empty_colour, bool translate = true);

// Opens a row whose caption cell is drawn here and whose value cell is left
// to the caller, who ends it with `end_property_value`.
void begin_property_value(std::string_view caption, ImU32 caption_colour, bool translate = true);
void end_property_value(std::string_view caption, ImU32 caption_colour, bool translate = true);

// The shortcut list ("keys"): keys in the monospace family at 12.5 points,
// then what they do, 24 points across and 6 down between cells.
void shortcut_keys_grid(std::span<const desktop_ui::dialogs::ShortcutListRow> rows);

}  // namespace ui_imgui::dialogs
