#pragma once
// Where generated appearances stop using Helvetica with WinAnsiEncoding and start using
// shaped, embedded faces of the font catalogue. Every text that an appearance draws is
// sent one way or the other by the predicates here, so that measuring, wrapping, drawing
// and refusing a text all agree. Texts are UTF-8; invalid bytes read as U+FFFD.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cos/object.h"

namespace kv::annot {

// Whether the text holds a character that WinAnsiEncoding lacks and that some face of
// the catalogue can draw, on a line short enough to be shaped.
bool needs_fallback_font(std::string_view text);

// The first character that neither Helvetica with WinAnsiEncoding nor any fallback face
// can draw (tabs and line breaks are never reported).
std::optional<char32_t> first_char_without_face(std::string_view text);

// Whether a FreeText comment's direct /Contents string needs the fallback fonts.
bool free_text_needs_fallback(const cos::Dictionary& annotation);

// Lines of the text broken at CR and LF and wrapped to `max_width`, measured in the font
// that will draw them.
std::vector<std::string> wrap_for_appearance(std::string_view text, double font_size,
                                             double max_width);

// The text cut at every CR and every LF; each ends a line and belongs to none, so
// "a\r\nb" gives "a", "" and "b".
std::vector<std::string_view> split_appearance_lines(std::string_view text);

}  // namespace kv::annot
