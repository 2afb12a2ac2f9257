#pragma once
// Text helpers for the standard 14 fonts: WinAnsi encoding, literal strings, widths,
// word wrapping, the remembered undrawn character, and the predefined Unicode CMaps of
// CID-keyed form fonts. Pure functions; texts are UTF-8 (invalid bytes read as U+FFFD).

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.h"

namespace fonts {

namespace cos = kv::cos;

// Private entry remembering the first character an appearance could not draw.
inline constexpr std::string_view kUndrawnKey = "OVUndrawn";

std::optional<std::uint8_t> winansi_code(char32_t ch);
// One byte per character: TAB as a space, a character without a WinAnsi code as "?".
std::string to_winansi_bytes(std::string_view text);
// The first character other than TAB, LF and CR that WinAnsi cannot encode.
std::optional<char32_t> first_non_winansi_char(std::string_view text);
// "(" + bytes with LF, CR, parentheses and backslash escaped + ")".
std::string literal_string(std::string_view bytes);

double helvetica_text_width(std::string_view text, double font_size);
// Like helvetica_text_width, with full-width East Asian characters one em wide and
// half-width forms half an em.
double measure_text_width(std::string_view text, double font_size);
// Greedy word wrapping of each piece into lines `fits` accepts: words joined by
// one space; a word too wide alone is cut between characters. One line at
// least per piece.
std::vector<std::string> wrap_words(std::span<const std::string_view> pieces,
                                    const std::function<bool(const std::string&)>& fits);
// Never empty; every LF or CR starts a new line.
std::vector<std::string> wrap_text_to_width(std::string_view text, double font_size,
                                            double max_width);

std::optional<char32_t> undrawn_char(const cos::Dictionary& dict);
void set_undrawn_char(cos::Dictionary& dict, std::optional<char32_t> ch);
std::string undrawable_standard_char_message(std::string_view place, char32_t ch);

enum class UnicodeCmapKind : std::uint8_t { Ucs2 = 0, Utf16 = 1, Utf8 = 2, Utf32 = 3 };
std::optional<UnicodeCmapKind> unicode_cmap_kind(std::string_view cmap_name);
std::string encode_for_unicode_cmap(UnicodeCmapKind kind, std::string_view text);

// Width in thousandths of an em of a character in standard font `font` (0..13), looked up
// by the character rather than by a code; none when the font has no glyph for it.
std::optional<std::uint16_t> standard_char_width(std::uint8_t font, char32_t ch);

// The characters of a UTF-8 text, invalid bytes as U+FFFD.
std::u32string utf8_chars(std::string_view text);

}  // namespace fonts
