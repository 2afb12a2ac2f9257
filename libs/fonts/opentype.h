#pragma once
// An opened font program: a HarfBuzz face and font over borrowed bytes, plus the
// sfnt tables and name records read directly. The bytes must outlive the object.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "fonts/sfnt.h"

struct hb_face_t;
struct hb_font_t;

namespace fonts {

struct NameRecord {
    std::uint16_t platform = 0;
    std::uint16_t encoding = 0;
    std::uint16_t language = 0;
    std::uint16_t name_id = 0;
    // Decoded text; none when the record's encoding cannot be decoded.
    std::optional<std::string> text;
    // "en" for Macintosh English; Windows records carry their region too ("en-US").
    std::string language_tag;
};

class OpenFont {
  public:
    // None when the bytes are not a standalone sfnt program.
    static std::optional<OpenFont> open(ByteSpan file);

    OpenFont(OpenFont&&) noexcept;
    OpenFont& operator=(OpenFont&&) noexcept;
    ~OpenFont();

    hb_face_t* face() const { return face_; }
    hb_font_t* font() const { return font_; }
    const SfntFile& sfnt() const { return sfnt_; }
    // Units per em from head (0 when missing).
    std::uint16_t units_per_em() const { return units_per_em_; }
    // Glyph count from maxp (0 when missing).
    std::uint32_t glyph_count() const { return glyph_count_; }

    // Whether the font has a character map the reader accepts.
    bool has_unicode_cmap() const;
    // The glyph the character maps to (never 0); for a symbol character map a character
    // below U+0100 is retried at U+F000 plus the character.
    std::optional<std::uint32_t> glyph_for(char32_t cp) const;
    // (character, glyph) of the character map in ascending character order, glyph 0 included
    // when the map says so; stops after `limit` entries.
    std::vector<std::pair<char32_t, std::uint32_t>> mappings(std::size_t limit) const;
    // The same walk without collecting: `visit(character, glyph)` returns false to stop.
    template <typename Visit>
    void for_each_mapping(Visit visit) const {
        walk_mappings(&visit, [](void* v, char32_t cp, std::uint32_t glyph) {
            return (*static_cast<Visit*>(v))(cp, glyph);
        });
    }
    // Horizontal advance in font units (0 when hmtx has none).
    std::uint32_t advance(std::uint32_t glyph) const;

    std::vector<NameRecord> name_records() const;

  private:
    void walk_mappings(void* context, bool (*visit)(void*, char32_t, std::uint32_t)) const;
    OpenFont() = default;
    SfntFile sfnt_;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    std::uint16_t units_per_em_ = 0;
    std::uint32_t glyph_count_ = 0;
    bool symbol_cmap_ = false;
};

// The text of the first name record with the ID whose language tag is exactly "en", else
// of the first with the ID that decodes; empty texts and texts over 128 bytes are absent.
std::optional<std::string> name_string(const OpenFont& font, std::uint16_t name_id);

}  // namespace fonts
