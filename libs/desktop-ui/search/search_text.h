#pragma once
// The normal form in which the search compares texts, and the rescue of a
// query typed with the wrong keyboard layout (US keys read as the Arabic
// layout and back).

#include <string>
#include <string_view>

namespace desktop_ui::search {

// Arabic marks, tatweel and invisible format characters that the search
// ignores wherever they stand.
bool is_ignorable_mark(char32_t c);

// Lower-case words of letters and digits separated by single blanks; Arabic
// letter variants and digits folded, ignorable marks dropped.
std::string normalize_query(std::string_view text);

// The text as the same keys would type it on the Arabic layout.
std::string latin_keys_to_arabic(std::string_view text);

// The text as the same keys would type it on the US layout.
std::string arabic_keys_to_latin(std::string_view text);

// The code points of a UTF-8 text; a malformed sequence reads as U+FFFD.
std::u32string utf8_code_points(std::string_view text);

// Appends one code point to a UTF-8 text.
void append_utf8(std::string& out, char32_t c);

}  // namespace desktop_ui::search
