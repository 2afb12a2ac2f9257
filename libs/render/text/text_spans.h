#pragma once
// ActualText spans and merged glyph records: the sink's state while the
// interpreter runs, the end of a span, and the repair of glyphs drawn again
// outside a span at its place.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/text/glyph_text_repair.h"
#include "render/text/text_lines.h"
#include "render/text/text_types.h"

namespace kv::render {

struct ActualTextSpan {
  bool replaced = false;
  std::uint64_t glyph_index = 0;
  std::string text;
  std::vector<std::pair<std::string, TextBox>> source_glyphs;
};

struct PendingSpan {
  std::string text;
  std::uint64_t depth = 0;
  std::vector<GlyphRecord> glyphs;
};

struct QuadHash {
  std::size_t operator()(const std::array<float, 8>& q) const noexcept;
};
struct QuadBitsEqual {
  bool operator()(const std::array<float, 8>& a, const std::array<float, 8>& b) const noexcept;
};

// Everything the interpreter's text calls leave behind for one page.
struct TextSink {
  std::vector<GlyphRecord> records;
  std::vector<ActualTextSpan> actual_text_spans;
  std::optional<PendingSpan> pending_span;
  std::uint64_t marked_content_depth = 0;
  std::unordered_map<std::array<float, 8>, SpaceMetrics, QuadHash, QuadBitsEqual> quad_attributes;
  // Pairs of (first, last) record indices whose glyphs were merged: the first
  // takes the geometry of the last for ordering.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> merged_pairs;
  bool glyph_text_missing = false;
  // Font glyph texts, items and mark clusters for the glyph-text repairs.
  GlyphRepairState repair;

  void add_glyph(GlyphRecord record);
  // Marked content: a begin with an ActualText string (UTF-8) opens a span
  // unless one is open; the end matching its begin closes it.
  void begin_marked_content(const std::optional<std::string>& actual_text);
  void end_marked_content();
};

// One record standing for several glyphs on one baseline, or none when the
// glyphs turn, climb or are not finite.
std::optional<GlyphRecord> actual_text_glyph(const std::vector<GlyphRecord>& glyphs, std::string text);
bool merge_glyph_records(std::vector<GlyphRecord>& records, const std::vector<std::int64_t>& indices,
                         const std::string& text);
void end_actual_text_span(TextSink& sink);
// Glyph runs drawn again outside a span at its place take the span's text.
void actual_text_duplicates(TextSink& sink);

}  // namespace kv::render
