#pragma once
// Builders of small page texts for the text tests.

#include <string>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render::test {

inline TextChar glyph(std::string text, float x0, float y0, float x1, float y1) {
  TextChar c;
  c.text = std::move(text);
  c.box = {x0, y0, x1, y1};
  c.quad = {x0, y1, x1, y1, x1, y0, x0, y0};
  return c;
}

// One line per string, glyphs 6 points wide and 10 high, a space character
// in the string becomes a word gap.
inline std::vector<TextChar> lines_of(const std::vector<std::string>& lines, float left = 10,
                                      float top = 10) {
  std::vector<TextChar> out;
  float y = top;
  for (const auto& line : lines) {
    float x = left;
    for (char ch : line) {
      if (ch == ' ') {
        x += 6;
        continue;
      }
      out.push_back(glyph(std::string(1, ch), x, y, x + 6, y + 10));
      x += 6;
    }
    y += 12;
  }
  return out;
}

inline PageText page_of(std::vector<TextChar> chars, std::vector<std::uint32_t> lines,
                        std::vector<std::uint8_t> spaces) {
  PageText p;
  p.chars = std::move(chars);
  p.line_ids = std::move(lines);
  p.space_before = std::move(spaces);
  return p;
}

}  // namespace kv::render::test
