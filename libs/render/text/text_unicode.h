#pragma once
// Small Unicode helpers shared by text extraction, queries and search.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::render {

// Decodes UTF-8; a malformed sequence yields U+FFFD and resynchronises.
std::vector<char32_t> utf8_code_points(std::string_view text);
void append_utf8(std::string& out, char32_t cp);

bool is_white_space(char32_t c);
bool is_control(char32_t c);  // U+0000–U+001F, U+007F–U+009F
bool is_rtl_char(char32_t c);
bool is_wide_char(char32_t c);
// Hangul jamo and syllables: wide, but Korean separates words with spaces
// as Latin text does.
bool is_hangul_char(char32_t c);
bool is_complex_script_char(char32_t c);

bool has_rtl_char(std::string_view text);
bool has_wide_char(std::string_view text);
// A wide character of a script written without word spaces (Han, kana...).
bool has_unspaced_wide_char(std::string_view text);
// Text that begins with a combining mark (general category Mn or Me): it
// cannot start a character of its own and belongs to the one before it.
bool starts_with_combining_mark(std::string_view text);
bool has_complex_script_char(std::string_view text);
bool has_visible_code_point(std::string_view text);
bool is_blank_text(std::string_view text);  // empty or only white space

enum class StrongDir { None, Ltr, Rtl };
StrongDir strong_direction(char32_t c);

}  // namespace kv::render
