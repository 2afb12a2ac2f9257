#pragma once
// Text services over a document's own font: show strings split into codes, codes decoded
// to Unicode and measured, and Unicode text encoded back into codes of the font.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/loaded_font.h"

namespace fonts {

struct SplitCode {
    std::uint32_t code = 0;
    std::size_t length = 1;  // bytes of the show string it took
};

// Every byte of the string belongs to one code; a trailing partial code keeps its length.
std::vector<SplitCode> split_codes(const LoadedFont& font, std::span<const std::uint8_t> bytes);
std::optional<std::string> code_to_unicode(const LoadedFont& font, std::uint32_t code);
// Codes without text contribute nothing.
std::string decode_text(const LoadedFont& font, std::span<const std::uint8_t> bytes);
// Advance in text space for a font size of 1. A simple font without a width for the code
// takes a standard font's width for the character the code stands for under the font's
// own encoding (Symbol and ZapfDingbats: under their built-in encodings).
double code_advance(const LoadedFont& font, std::uint32_t code);
// The code decodes to exactly `ch` and the font can draw it.
bool code_matches_char(const LoadedFont& font, std::uint32_t code, char32_t ch);
// Show-string bytes drawing the text in this font, the lowest usable code per character;
// none when any character has no usable code (also when a hostile map makes the search
// exceed its step budget).
std::optional<std::string> encode_text_for_font(const LoadedFont& font, std::string_view text);

}  // namespace fonts
