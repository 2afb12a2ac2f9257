#pragma once
// Fixed tables of the standard 14 fonts and the simple encodings, generated from font
// metrics and code-page data by tools/gen_standard_font_tables.py.

#include <cstdint>
#include <span>
#include <string_view>

namespace fonts {

// Advance widths in thousandths of an em by font number and one-byte code. Fonts 0 to 11
// are laid out in WinAnsiEncoding order, Symbol (12) and ZapfDingbats (13) in their own
// built-in encodings. A code without a glyph has width 0.
extern const std::uint16_t kStandardFontWidths[14][256];

struct CharWidth {
    char32_t ch;
    std::uint16_t width;
};
// Per font, every glyph that has a Unicode value, ascending by character.
extern const std::span<const CharWidth> kStandardCharWidths[14];

// Code -> Unicode scalar, 0 for an undefined code.
extern const char32_t kWinAnsiToUnicode[256];
extern const char32_t kMacRomanToUnicode[256];
extern const char32_t kStandardEncodingToUnicode[256];

struct GlyphNameEntry {
    std::string_view name;
    char32_t value;
};
// Sorted by name in byte order.
extern const GlyphNameEntry kGlyphNameTable[231];

}  // namespace fonts
