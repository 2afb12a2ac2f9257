#include <array>
#include <mutex>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <mupdf/fitz.h>

#include "fonts/face.h"
#include "fonts/loaded_font.h"

namespace fonts {
namespace {

using WidthTable = std::array<std::array<std::uint16_t, 256>, 14>;

// Widths of the standard 14 fonts through each font's built-in encoding, read from the
// metric-compatible programs that the PDF library carries.
WidthTable build_widths() {
  WidthTable table{};
  fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_UNLIMITED);
  FT_Library library = nullptr;
  if (!ctx || FT_Init_FreeType(&library) != 0) {
    if (ctx) fz_drop_context(ctx);
    return table;
  }
  for (std::uint8_t index = 0; index < 14; ++index) {
    const std::string name(standard_font_name(index));
    int length = 0;
    const unsigned char* data = fz_lookup_base14_font(ctx, name.c_str(), &length);
    FT_Face face = nullptr;
    if (!data || FT_New_Memory_Face(library, data, length, 0, &face) != 0) continue;
    bool selected = false;
    for (FT_Encoding e : {FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_LATIN_1})
      if (FT_Select_Charmap(face, e) == 0) {
        selected = true;
        break;
      }
    const double units = face->units_per_EM ? face->units_per_EM : 1000;
    for (std::uint32_t code = 0; selected && code < 256; ++code) {
      const FT_UInt glyph = FT_Get_Char_Index(face, code);
      if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) != 0) continue;
      table[index][code] = static_cast<std::uint16_t>(face->glyph->metrics.horiAdvance * 1000.0 / units + 0.5);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  fz_drop_context(ctx);
  return table;
}

}  // namespace

std::uint16_t standard_font_width(std::uint8_t standard_index, std::uint32_t code) {
  static const WidthTable table = build_widths();
  if (standard_index >= 14 || code > 255) return 0;
  return table[standard_index][code];
}

}  // namespace fonts
