#pragma once
// Side-panel list rows, notes, the insertion marker between pages of the page
// organiser and the action row of modal dialogs.

#include <optional>
#include <string_view>
#include <utility>

#include "ui-imgui/look/palette.h"

namespace ui_imgui::look {

// A 46-point row with a title and a subtitle; true when clicked.
bool two_line_row(std::string_view title, std::string_view subtitle, bool enabled, bool selected);
// Secondary text in the body style.
void secondary_note(std::string_view text);
// The round "+" marker between two pages; true when clicked.
bool page_gap_marker(unsigned gap_index, float x, float y, float row_height,
                     std::string_view hover_text, const ThemePalette& palette);
// The primary (accent) button at the outer end, the two further buttons inwards.
// Labels are English and translated for display; the chosen one comes back untranslated.
std::optional<std::string_view> dialog_action_row(
    std::string_view primary, std::pair<std::string_view, std::string_view> further);

}  // namespace ui_imgui::look
