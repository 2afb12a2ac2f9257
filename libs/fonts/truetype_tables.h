#pragma once
// The table directory of a plain TrueType file: reading it into a map of owned tables,
// finding one glyph's outline, the test a font must pass before it is subset or used
// for appearances, and writing a map back out with correct checksums.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace fonts {

// Largest font file read or written: beyond it the file is not a font we embed.
inline constexpr std::size_t kMaxTrueTypeBytes = 16u << 20;
// More tables than any real font has; bounds the overlap test.
inline constexpr std::size_t kMaxTrueTypeTables = 256;

// A table tag as its four bytes read big-endian, so the map orders tags byte-wise.
using TableTag = std::uint32_t;
constexpr TableTag table_tag(std::string_view four) {
    return (TableTag(std::uint8_t(four[0])) << 24) | (TableTag(std::uint8_t(four[1])) << 16) |
           (TableTag(std::uint8_t(four[2])) << 8) | TableTag(std::uint8_t(four[3]));
}

// Whether a font's OS/2 fsType forbids the embedding this system does: editable
// outlines, often subset. The usage bits follow the least restrictive one set, so
// restricted-licence (0x0002) or preview-and-print (0x0004) embedding refuses unless
// editable (0x0008) is set too; no subsetting (0x0100) and bitmap embedding only
// (0x0200) always refuse. Every embedding screen applies this one rule.
constexpr bool embedding_permissions_refuse(std::uint16_t fs_type) {
    constexpr std::uint16_t kUsageBits = 0x000E, kEditable = 0x0008, kNoSubsetting = 0x0100,
                            kBitmapOnly = 0x0200;
    const std::uint16_t usage = fs_type & kUsageBits;
    const bool editable = usage == 0 || (usage & kEditable) != 0;
    return !editable || (fs_type & (kNoSubsetting | kBitmapOnly)) != 0;
}

using FontTables = std::map<TableTag, std::vector<std::uint8_t>>;
using FontError = std::string;

tl::expected<FontTables, FontError> read_table_directory(std::span<const std::uint8_t> file);
// The glyph's bytes inside glyf (possibly empty).
tl::expected<std::vector<std::uint8_t>, FontError> glyph_data(const FontTables& tables,
                                                              std::uint16_t glyph);
// The glyph count, or why the font may not be subset or embedded.
tl::expected<std::uint16_t, FontError> validate_truetype(std::span<const std::uint8_t> file);
// A complete font file; zeroes checkSumAdjustment in the map's own head first.
tl::expected<std::vector<std::uint8_t>, FontError> write_font_file(FontTables& tables);

// Wrapping sum of big-endian 32-bit words, a partial last word padded with zeros.
std::uint32_t table_checksum(std::span<const std::uint8_t> bytes);

}  // namespace fonts
