#pragma once
// Which of the standard 14 fonts a PDF font name stands for, and text widths in them.

#include <cstdint>
#include <string_view>

namespace fonts {

enum class StandardFontMatch : std::uint8_t { Exact = 0, Similar = 1, None = 2 };

struct StandardFontGuess {
    std::uint8_t number = 0;  // 0..13; meaningless when match is None
    StandardFontMatch match = StandardFontMatch::None;
};

// Guesses from the name alone (subset tag dropped, letters and digits only, case folded).
StandardFontGuess classify_font_name(std::string_view name);

// Width of the text's WinAnsi bytes in standard font `font` (a number above 13 measures
// with Helvetica), in the unit of the font size.
double standard_text_width(std::uint8_t font, std::string_view text, double font_size);

}  // namespace fonts
