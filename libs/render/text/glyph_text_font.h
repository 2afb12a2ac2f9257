#pragma once
// Texts of glyphs taken from an embedded font program, for glyphs the PDF
// gives no usable text for: the character map names glyphs, and single,
// multiple and ligature substitutions carry Arabic texts on to the glyphs
// they produce. Multiple substitutions also give decompositions: glyph
// sequences that stand for one source glyph's text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace kv::render {

struct GlyphDecomposition {
  std::string text;
  // One ascending glyph list per output position.
  std::vector<std::vector<std::uint32_t>> positions;
};

struct FontGlyphText {
  std::vector<GlyphDecomposition> decompositions;
  std::unordered_map<std::uint32_t, std::string> glyph_text;
};

// None when the bytes are not one sfnt font program or no glyph gets a text.
std::optional<FontGlyphText> font_glyph_text(std::span<const std::uint8_t> program);

}  // namespace kv::render
