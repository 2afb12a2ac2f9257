#pragma once
// The layout of a page's text: one glyph per code point with its own box,
// space and newline glyphs between words and lines, lines with zones and
// directions, blocks of lines and columns of blocks; caret hit testing and
// glyph-range rectangles over it.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

enum class LayoutZone : std::uint8_t { Top = 0, Body = 1, Bottom = 2 };

struct LayoutLine {
  std::size_t char_start = 0, char_end = 0;
  std::size_t glyph_start = 0, glyph_end = 0;
  TextBox box;
  LayoutZone zone = LayoutZone::Body;
  bool rtl = false;
};

struct LayoutGlyph {
  std::optional<TextBox> box;  // newline glyphs have none
  char32_t code_point = 0;
  bool rtl = false;
};

struct TextBlock {
  std::size_t line_start = 0, line_end = 0;
  TextBox box;
  bool rtl = false;
};

struct TextColumn {
  std::vector<std::size_t> blocks;
  TextBox box;
};

struct TextLayout {
  std::vector<LayoutLine> lines;
  std::vector<TextBlock> blocks;
  std::vector<TextColumn> columns;  // in the page's reading order
  std::string text;
  std::vector<LayoutGlyph> glyphs;
};

// The once-built layout a page text keeps for its lifetime.
class LayoutSlot {
 public:
  const TextLayout& get(const PageText& page);

 private:
  std::once_flag once_;
  TextLayout layout_;
};

TextLayout build_text_layout(const PageText& page);
// The page's layout, built on first use (concurrent first readers wait for
// the one build).
const TextLayout& page_text_layout(const PageText& page);

// Caret index into the layout's glyphs for a point in page-text coordinates.
std::optional<std::size_t> caret_at_point(const TextLayout& layout, float x, float y);
std::optional<std::size_t> page_text_hit_test(const PageText& page, float x, float y);

// Boxes covering glyphs [start, end), merged per line where they touch.
std::vector<TextBox> glyph_range_rects(const TextLayout& layout, std::size_t start, std::size_t end);
std::string glyph_range_text(const TextLayout& layout, std::size_t start, std::size_t end);

}  // namespace kv::render
