#include "render/text/text_order.h"

#include <algorithm>

namespace kv::render {

void sort_line_tops(const std::vector<AssembledLine>& lines, std::vector<std::uint64_t>& order) {
  std::stable_sort(order.begin(), order.end(), [&](std::uint64_t a, std::uint64_t b) {
    return total_less(lines[a].box.y0, lines[b].box.y0);
  });
}

void sort_char_left(const CharRefs& refs, std::vector<std::uint64_t>& positions) {
  std::stable_sort(positions.begin(), positions.end(), [&](std::uint64_t a, std::uint64_t b) {
    return total_less(refs.x0(a), refs.x0(b));
  });
}

namespace {
bool left_then_position(const CharRefs& refs, std::uint64_t a, std::uint64_t b) {
  auto ka = float_total_key(refs.x0(a));
  auto kb = float_total_key(refs.x0(b));
  if (ka != kb) return ka < kb;
  return a < b;
}
}  // namespace

void sort_char_left_then_position(const CharRefs& refs, std::vector<std::uint64_t>& positions) {
  std::sort(positions.begin(), positions.end(),
            [&](std::uint64_t a, std::uint64_t b) { return left_then_position(refs, a, b); });
}

void sort_tagged_char_left(const CharRefs& refs,
                           std::vector<std::pair<std::uint64_t, std::uint64_t>>& pairs) {
  std::sort(pairs.begin(), pairs.end(),
            [&](const auto& a, const auto& b) { return left_then_position(refs, a.first, b.first); });
}

void sort_spans_left(std::vector<SegmentSpan>& spans) {
  std::sort(spans.begin(), spans.end(), [](const SegmentSpan& a, const SegmentSpan& b) {
    auto ka = float_total_key(a.least_left);
    auto kb = float_total_key(b.least_left);
    if (ka != kb) return ka < kb;
    return a.segment_start < b.segment_start;
  });
}

void sort_pieces_left(std::vector<LinePiece>& pieces) {
  std::sort(pieces.begin(), pieces.end(), [](const LinePiece& a, const LinePiece& b) {
    auto ka = float_total_key(a.left);
    auto kb = float_total_key(b.left);
    if (ka != kb) return ka < kb;
    return a.tie < b.tie;
  });
}

}  // namespace kv::render
