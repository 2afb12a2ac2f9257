#pragma once
// The width of text as generated appearances draw it: Helvetica's published widths for
// text that WinAnsiEncoding can hold, the shaped advance of the fallback faces otherwise.

#include <string>
#include <string_view>
#include <vector>

namespace kv::annot {

// Width of the UTF-8 text at `font_size`, in the units of the size. Never fails.
double text_width(std::string_view text, double font_size);

// Lines of the text: a break at every CR and LF, then words (split at blanks) wrapped to
// `max_width` as measured by text_width; a word wider than a line is cut between
// characters. Never empty: an empty text gives one empty line.
std::vector<std::string> wrap_text_lines(std::string_view text, double font_size, double max_width);

}  // namespace kv::annot
