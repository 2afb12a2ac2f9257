#pragma once
// Highlight rectangles of a text selection: selected characters merge into
// one rectangle only where they are neighbours both in logical and in visual
// order, and a rectangle maps to the four PDF corner points of a quad.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

struct SelectionOrder {
  // Visual position of each selected character on a partly selected line.
  std::unordered_map<std::size_t, std::size_t> position;
  // Per partly selected line: entry k counts the unselected characters among
  // the first k characters in visual order.
  std::unordered_map<std::uint32_t, std::vector<std::size_t>> unselected_before;
};

SelectionOrder selection_visual_order(const PageText& page, const std::vector<std::size_t>& selected);

// Rectangles of the characters [start, end) and of a list of characters.
std::vector<TextBox> char_range_rects(const PageText& page, std::size_t start, std::size_t end);
std::vector<TextBox> char_list_rects(const PageText& page, const std::vector<std::size_t>& indices);

// The displayed page: its box in PDF user space, the size of the page-text
// frame and the rotation in degrees.
struct PageQuadFrame {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float width = 0, height = 0;
  int rotation = 0;
};

struct PagePoint {
  double x = 0, y = 0;
};

// Corner points in PDF user space of the rectangle with corners a and b in
// page-text coordinates: (a.x, a.y), (b.x, a.y), (a.x, b.y), (b.x, b.y).
std::array<PagePoint, 4> image_rect_to_page_quad(const PageQuadFrame& frame, std::array<float, 2> a,
                                                 std::array<float, 2> b);

}  // namespace kv::render
