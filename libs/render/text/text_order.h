#pragma once
// Orderings of text geometry. Floats compare under the IEEE 754 total order
// (negative NaNs first, -0 before +0, positive NaNs last) so every sort has
// one result, whatever the input holds.

#include <bit>
#include <cstdint>
#include <vector>

#include "render/text/text_types.h"

namespace kv::render {

inline std::int32_t float_total_key(float value) {
  auto bits = std::bit_cast<std::int32_t>(value);
  if (bits < 0) bits ^= 0x7fffffff;
  return bits;
}

inline bool total_less(float a, float b) { return float_total_key(a) < float_total_key(b); }

// A line of the text-run assembly.
struct AssembledLine {
  std::uint64_t start = 0, end = 0;
  TextBox box;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> extra;
  float height = 0.1f;
  bool rtl = false;
};

struct SegmentSpan {
  std::uint64_t from = 0, to = 0;
  std::uint64_t segment_start = 0;
  std::uint64_t leftmost = 0;
  float least_left = 0;
  float greatest_right = 0;
};

struct LinePiece {
  std::uint64_t from = 0, to = 0;
  std::uint64_t tie = 0;
  float left = 0;
};

// The comparisons the line assembly sorts with; `chars` are the assembly's
// character references, positions index them.
struct CharRefs {
  const std::vector<const TextChar*>* chars;
  float x0(std::uint64_t p) const { return (*chars)[p]->box.x0; }
};

void sort_line_tops(const std::vector<AssembledLine>& lines, std::vector<std::uint64_t>& order);
void sort_char_left(const CharRefs& refs, std::vector<std::uint64_t>& positions);
void sort_char_left_then_position(const CharRefs& refs, std::vector<std::uint64_t>& positions);
void sort_tagged_char_left(const CharRefs& refs,
                           std::vector<std::pair<std::uint64_t, std::uint64_t>>& pairs);
void sort_spans_left(std::vector<SegmentSpan>& spans);
void sort_pieces_left(std::vector<LinePiece>& pieces);

}  // namespace kv::render
