#pragma once
// UTF-8 and UTF-16 helpers shared by the font readers and writers.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cos/utf8.h"

namespace fonts {

inline void append_utf8(std::string& out, char32_t cp) {
    kv::cos::utf8::append(out, cp);
}
// Code points of valid UTF-8; none when the text is not valid UTF-8.
std::optional<std::u32string> decode_utf8(std::string_view text);
// Invalid sequences become U+FFFD.
std::string utf8_lossy(std::string_view bytes);
// Exactly one code point: that code point.
std::optional<char32_t> single_char(std::string_view text);

// Bytes paired into big-endian 16-bit values; an odd last byte is the high byte of a last value.
std::vector<std::uint16_t> utf16be_units(std::span<const std::uint8_t> bytes);
// UTF-16 text; unpaired surrogates become U+FFFD.
std::string decode_utf16_lossy(std::span<const std::uint16_t> units);
std::string decode_utf16be_lossy(std::span<const std::uint8_t> bytes);

using kv::cos::utf8::is_scalar_value;
// Unicode White_Space.
bool is_unicode_space(char32_t cp);
std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);
std::string_view trim_unicode_space(std::string_view text);

}  // namespace fonts
