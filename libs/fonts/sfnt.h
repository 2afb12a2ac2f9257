#pragma once
// A small reader of the sfnt container (TrueType / OpenType): the table directory and
// the few fixed-layout tables the embedding screen and the Type0 writer need. Every read
// is bounds-checked; a table that does not fit inside the file reads as absent.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace fonts {

using ByteSpan = std::span<const std::uint8_t>;

std::uint16_t read_u16(ByteSpan data, std::size_t at);
std::int16_t read_i16(ByteSpan data, std::size_t at);
std::uint32_t read_u32(ByteSpan data, std::size_t at);
// Big-endian writes for building tables.
void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v);
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v);

// At least 12 bytes and an sfnt version of 1.0, "true" or "OTTO": one font, not a collection.
bool is_standalone_sfnt(ByteSpan file);

class SfntFile {
  public:
    // None when the file is not a standalone sfnt. A table directory that runs past the end
    // of the file counts as a directory without tables.
    static std::optional<SfntFile> open(ByteSpan file);

    std::optional<ByteSpan> table(std::string_view tag) const;
    bool has_table(std::string_view tag) const { return table(tag).has_value(); }
    ByteSpan bytes() const { return file_; }

  private:
    struct Entry {
        char tag[4];
        std::uint32_t offset;
        std::uint32_t length;
    };
    ByteSpan file_;
    std::vector<Entry> entries_;
};

// Whether a CFF table starts with a header that parses (major version 1, header size at
// least 4 and inside the table, offset size 1 to 4).
bool cff_header_parses(ByteSpan cff);

struct FontMetrics {
    std::uint16_t units_per_em = 0;
    std::uint32_t glyph_count = 0;
    double ascent = 0;
    double descent = 0;
    std::optional<double> cap_height;
    double italic_angle = 0;
    // xMin, yMin, xMax, yMax in font units; none when the head box is empty.
    std::optional<std::array<double, 4>> bbox;
};

FontMetrics read_font_metrics_of(const SfntFile& font);

// The horizontal advance of a glyph in font units, none when hmtx has no entry for it.
std::optional<std::uint16_t> glyph_advance(const SfntFile& font, std::uint32_t glyph);

}  // namespace fonts
