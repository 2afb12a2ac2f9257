#pragma once
// Reading order of a page's characters: axis-aligned text per orientation,
// diagonal and curved text as rotated lines slotted in where their glyphs
// fall in the page's order.

#include <cmath>
#include <cstdint>
#include <vector>

#include "render/text/text_spans.h"
#include "render/text/text_types.h"

namespace kv::render {

struct BlockRecord {
  std::vector<std::uint64_t> order;  // segment indices
  std::vector<std::uint32_t> line_no;
  std::vector<std::uint8_t> space_flags;
  float top = INFINITY;
  bool rotated_frame = false;
  std::uint8_t orientation = 0;
};

using QuadAttributes = decltype(TextSink::quad_attributes);

// Moves `chars` into `page` in reading order with line ids and space flags.
void assemble_reading_order(std::vector<TextChar>& chars, const std::vector<GlyphRecord>& segments,
                            float width, float height, const QuadAttributes& attributes, PageText& page);

BlockRecord assemble_group(const std::vector<GlyphRecord>& segments, const std::vector<std::uint64_t>& indices,
                           const std::vector<TextBox>& frame_boxes, bool rotated_frame, std::uint8_t orientation,
                           const QuadAttributes& attributes);

// Whether segment b continues segment a along a (possibly bending) baseline.
bool segments_link(const GlyphRecord& a, const GlyphRecord& b);

}  // namespace kv::render
