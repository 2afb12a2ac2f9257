#pragma once
// Text and glyphs of the built-in font programs as polygon outlines (typed signatures,
// single glyphs), and Arabic and Thai shaping into clusters with the built-in shaping fonts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "fonts/face.h"
#include "fonts/opentype.h"
#include "fonts/outline_pen.h"

namespace fonts {

inline constexpr std::size_t kGlyphPointLimit = 4096;
inline constexpr std::size_t kTextPointLimit = 262'144;
inline constexpr std::size_t kMaxGlyphPolygons = 256;
inline constexpr std::size_t kMaxSignatureChars = 256;

enum class OutlineError : std::uint8_t { FontUnavailable = 0, NoOutline = 1, TooComplex = 2 };
std::string_view message(OutlineError error);

struct GlyphOutline {
    std::vector<Polygon> paths;
    double advance = 0;
    Point min{0, 0};
    Point max{0, 0};
};

struct TextOutline {
    std::vector<Polygon> paths;
    double advance = 0;
    double ascent = 0;
    double descent = 0;
};

struct ShapedGlyph {
    std::uint32_t glyph = 0;
    double x = 0;
    double y = 0;
};

struct ShapedCluster {
    std::uint32_t start = 0;
    std::vector<ShapedGlyph> glyphs;
    std::string text;
    double advance = 0;
    bool thai = false;
};

TextOutline signature_text_outline(std::string_view text);
tl::expected<GlyphOutline, OutlineError> glyph_outline(const OpenFont& font, std::uint32_t glyph,
                                                       double advance);
tl::expected<GlyphOutline, OutlineError> char_outline(const FontFace& face, char32_t ch);
tl::expected<GlyphOutline, OutlineError> shaping_glyph_outline(bool thai, std::uint32_t glyph);
std::optional<std::uint32_t> arabic_shaping_glyph(char32_t ch);
bool thai_font_has_char(char32_t ch);
tl::expected<std::vector<ShapedCluster>, OutlineError> shape_clusters(std::string_view text,
                                                                      bool rtl, bool thai);

// The Thai or Arabic shaping font, opened once per run; null when unavailable.
const OpenFont* load_shaping_font(bool thai);

}  // namespace fonts
