#pragma once
// Repairs of glyph texts from the embedded font programs, run after the page
// has been interpreted: Arabic mark clusters verified by shaping, ligature
// decompositions merged back into one character, and font-derived texts for
// glyphs the document gives no usable text for or whose item looks garbled.
// The text sink feeds the per-glyph collector while the page runs.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "render/text/glyph_text_font.h"
#include "render/text/text_types.h"

struct hb_face_t;
struct hb_font_t;

namespace kv::render {

// Identity of the document font object that drew a glyph.
using FontKey = std::uint64_t;

struct GlyphRef {
  std::optional<std::string> text;  // cluster: the recorded letter; item: the font-derived text
  std::int64_t record = -1;
  std::uint32_t glyph = 0;
  bool fallback = false;  // items only: the document gave no usable text
};

struct MarkCluster {
  FontKey font = 0;
  std::vector<GlyphRef> refs;
};

struct TextItem {
  FontKey font = 0;
  std::string text;
  std::vector<GlyphRef> refs;
};

// A font program prepared for shaping.
struct ShapingFace {
  hb_face_t* face = nullptr;
  hb_font_t* font = nullptr;
  ~ShapingFace();
};

struct ArabicFontContext {
  std::shared_ptr<const std::vector<std::uint8_t>> font_data;
  std::shared_ptr<ShapingFace> shaper;
  std::unordered_map<char32_t, std::uint16_t> letter_glyph;
  std::unordered_map<std::uint32_t, std::uint16_t> glyph_class;
};

// What the sink collects for the repairs while the page runs.
struct GlyphRepairState {
  std::unordered_map<FontKey, std::optional<ArabicFontContext>> font_contexts;
  std::unordered_map<FontKey, std::optional<FontGlyphText>> glyph_texts;
  std::vector<MarkCluster> mark_clusters;
  std::vector<TextItem> text_items;
  // The font of the glyph noted last, and whether its cluster is still open.
  std::optional<FontKey> last_font;
  bool cluster_open = false;
};

// Reads a font program (embedded fonts only) on the first glyph of a font.
using FontProgramSource = std::span<const std::uint8_t>;

// First glyph of a font: builds its glyph texts and Arabic context once.
void prepare_font_repair(GlyphRepairState& state, FontKey font, FontProgramSource program);
// The text a glyph's record should carry: the document's text when usable,
// else the font-derived one (empty when there is none). Sets `fallback`.
std::string glyph_record_text(const GlyphRepairState& state, FontKey font, std::uint32_t glyph,
                              const std::string& document_text, bool& fallback);
// Notes a glyph appended as record `record` (-1 when it went into an
// ActualText span) with the text it was given.
void note_repair_glyph(GlyphRepairState& state, FontKey font, std::uint32_t glyph, const std::string& text,
                       bool fallback, std::int64_t record);

bool looks_garbled(std::string_view text);
bool is_single_arabic_letter(std::string_view text);

// Merges mark clusters that the font's shaping confirms; appends the merged
// (first, last) record pairs.
void shaping_check(GlyphRepairState& state, std::vector<GlyphRecord>& records,
                   std::vector<std::pair<std::uint64_t, std::uint64_t>>& merged_pairs);
// Merges decomposition matches and gives fallback glyphs their font texts.
void decomposition_repair(const GlyphRepairState& state, std::vector<GlyphRecord>& records, bool& glyph_text_missing);

std::optional<ArabicFontContext> arabic_font_context(std::span<const std::uint8_t> program);

}  // namespace kv::render
