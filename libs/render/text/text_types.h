#pragma once
// The records of extracted page text: one character, the page's text, and
// the per-glyph record the extraction builds while the interpreter runs.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace kv::render {

struct TextBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Page-text coordinates: points, origin at the top-left of the displayed
// page, y growing downward.
struct TextChar {
  std::string text;
  TextBox box;
  std::array<float, 8> quad{};   // four corners (x, y) in glyph order
  std::array<float, 2> dir{1.0f, 0.0f};
};

class FoldCache;
class LayoutSlot;
std::shared_ptr<LayoutSlot> make_layout_slot();

struct PageText {
  std::vector<TextChar> chars;          // reading order
  std::vector<std::uint32_t> line_ids;  // one per character
  std::vector<std::uint8_t> space_before;
  std::shared_ptr<FoldCache> fold_cache;
  std::shared_ptr<LayoutSlot> layout_slot = make_layout_slot();  // the text layout, built on first use
  float width = 0;
  float height = 0;
  bool glyph_text_missing = false;

  PageText();
};

// One glyph as the text sink saw it.
struct GlyphRecord {
  std::array<double, 2> dir{1.0, 0.0};
  std::uint64_t orientation = 0;  // 0 east, 1 south, 2 west, 3 north
  std::string text;
  TextBox box;
  std::array<float, 8> quad{};
  std::array<float, 2> dir32{1.0f, 0.0f};
  // Box and quad used for ordering when this glyph was merged with others
  // (the merged glyph orders by where the last of them was drawn).
  std::optional<std::pair<TextBox, std::array<float, 8>>> ordering_geometry;
};

// Orientation quadrant of a direction vector; ties go to the x axis.
inline std::uint64_t orientation_of(double dx, double dy) {
  if ((dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy)) return dx < 0 ? 2 : 0;
  return dy <= 0 ? 3 : 1;
}

}  // namespace kv::render
