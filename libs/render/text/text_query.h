#pragma once
// Read-only questions over a page's text: the text of a range or a
// selection, the word at a character, characters in a rectangle and the
// character nearest a point.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

std::string char_range_text(const PageText& page, std::size_t start, std::size_t end);
std::string char_list_text(const PageText& page, const std::vector<std::size_t>& indices);
// The text of a selection as copied: rows joined with line feeds, the
// groups of a row with tabs, right-to-left rows from the right.
std::string collect_text_lines(const PageText& page, const std::vector<std::size_t>& indices);
std::optional<std::pair<std::size_t, std::size_t>> word_range_at(const PageText& page,
                                                                 std::size_t index);
std::vector<std::size_t> chars_in_rect(const PageText& page, float ax, float ay, float bx, float by);
std::optional<std::size_t> nearest_char_at_point(const PageText& page, float px, float py);

}  // namespace kv::render
