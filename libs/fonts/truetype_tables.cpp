#include "fonts/truetype_tables.h"

#include <ft2build.h>

#include <bit>
#include <utility>
#include FT_FREETYPE_H

#include "fonts/sfnt.h"

namespace fonts {

namespace {

const std::vector<std::uint8_t>* find(const FontTables& t, std::string_view tag) {
    auto it = t.find(table_tag(tag));
    return it == t.end() ? nullptr : &it->second;
}

// Whether FreeType opens the data as a font.
bool font_reader_accepts(std::span<const std::uint8_t> file) {
    if (file.size() < 12) return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face = nullptr;
    const bool ok =
        FT_New_Memory_Face(library, file.data(), static_cast<FT_Long>(file.size()), 0, &face) == 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(library);
    return ok;
}

}  // namespace

std::uint32_t table_checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) sum += read_u32(bytes, i);
    if (i < bytes.size()) {
        std::uint8_t last[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k) last[k] = bytes[i + k];
        sum += read_u32(last, 0);
    }
    return sum;
}

tl::expected<FontTables, FontError> read_table_directory(std::span<const std::uint8_t> file) {
    if (file.size() < 4 || file.size() > kMaxTrueTypeBytes || read_u32(file, 0) != 0x00010000) {
        return tl::unexpected(FontError("unsupported font container"));
    }
    if (file.size() <= 5) return tl::unexpected(FontError("truncated font"));
    const std::size_t count = read_u16(file, 4);
    if (count < 1 || count > kMaxTrueTypeTables)
        return tl::unexpected(FontError("font table budget"));
    const std::uint64_t directory_end = 12 + 16 * std::uint64_t(count);
    FontTables tables;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
    std::uint64_t total = 0;
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t rec = 12 + 16 * r;
        if (rec + 4 > file.size()) return tl::unexpected(FontError("truncated font directory"));
        if (rec + 16 > file.size()) return tl::unexpected(FontError("truncated font"));
        const TableTag tag = read_u32(file, rec);
        const std::uint64_t offset = read_u32(file, rec + 8);
        const std::uint64_t length = read_u32(file, rec + 12);
        if (offset + length > file.size()) return tl::unexpected(FontError("font table range"));
        total += length;  // at most 256 lengths below 2^32: no 64-bit overflow
        if (total > file.size()) return tl::unexpected(FontError("overlapping font tables"));
        for (const auto& [start, end] : ranges) {
            if (end > offset && start < offset + length)
                return tl::unexpected(FontError("overlapping font tables"));
        }
        if (length > 0) ranges.emplace_back(offset, offset + length);
        if (offset < directory_end) return tl::unexpected(FontError("invalid font directory"));
        auto [it, inserted] =
            tables.try_emplace(tag, file.begin() + offset, file.begin() + offset + length);
        if (!inserted) return tl::unexpected(FontError("invalid font directory"));
    }
    return tables;
}

tl::expected<std::vector<std::uint8_t>, FontError> glyph_data(const FontTables& tables,
                                                              std::uint16_t glyph) {
    const auto* maxp = find(tables, "maxp");
    if (!maxp) return tl::unexpected(FontError("missing TrueType table"));
    if (maxp->size() <= 5) return tl::unexpected(FontError("truncated font"));
    if (glyph >= read_u16(*maxp, 4)) return tl::unexpected(FontError("glyph outside font"));
    const auto* loca = find(tables, "loca");
    const auto* glyf = find(tables, "glyf");
    const auto* head = find(tables, "head");
    if (!loca || !glyf || !head) return tl::unexpected(FontError("missing TrueType table"));
    if (head->size() < 52) return tl::unexpected(FontError("truncated font"));
    const std::uint16_t format = read_u16(*head, 50);
    std::uint64_t start = 0, end = 0;
    const std::uint64_t g = glyph;
    if (format == 1) {
        if (loca->size() < 4 * g + 8) return tl::unexpected(FontError("truncated font"));
        start = read_u32(*loca, 4 * g);
        end = read_u32(*loca, 4 * g + 4);
    } else if (format == 0) {
        if (loca->size() < 2 * g + 4) return tl::unexpected(FontError("truncated font"));
        start = 2 * std::uint64_t(read_u16(*loca, 2 * g));
        end = 2 * std::uint64_t(read_u16(*loca, 2 * g + 2));
    } else {
        return tl::unexpected(FontError("invalid loca format"));
    }
    if (end > glyf->size() || end < start) return tl::unexpected(FontError("invalid glyph range"));
    return std::vector<std::uint8_t>(glyf->begin() + start, glyf->begin() + end);
}

tl::expected<std::uint16_t, FontError> validate_truetype(std::span<const std::uint8_t> file) {
    auto tables = read_table_directory(file);
    if (!tables) return tl::unexpected(tables.error());
    for (std::string_view tag : {"fvar", "gvar", "CFF ", "CFF2", "COLR", "SVG ", "CBDT", "sbix"}) {
        if (find(*tables, tag)) return tl::unexpected(FontError("variable or non-glyf font"));
    }
    if (!find(*tables, "glyf") || !find(*tables, "loca"))
        return tl::unexpected(FontError("missing TrueType table"));
    if (const auto* os2 = find(*tables, "OS/2")) {
        if (os2->size() <= 9) return tl::unexpected(FontError("truncated font"));
        const std::uint16_t fs_type = read_u16(*os2, 8);
        if (embedding_permissions_refuse(fs_type))
            return tl::unexpected(FontError("font embedding restrictions"));
    }
    if (!font_reader_accepts(file)) return tl::unexpected(FontError("font parse"));
    const auto* head = find(*tables, "head");
    if (!head || head->size() < 54) return tl::unexpected(FontError("head parse"));
    const auto* hhea = find(*tables, "hhea");
    if (!hhea || hhea->size() < 36) return tl::unexpected(FontError("hhea parse"));
    if (!find(*tables, "hmtx")) return tl::unexpected(FontError("hmtx parse"));
    const auto* maxp = find(*tables, "maxp");
    if (!maxp || maxp->size() < 6) return tl::unexpected(FontError("maxp parse"));
    const std::uint16_t glyphs = read_u16(*maxp, 4);
    if (glyphs == 0) return tl::unexpected(FontError("empty font"));
    if (auto last = glyph_data(*tables, static_cast<std::uint16_t>(glyphs - 1)); !last) {
        return tl::unexpected(last.error());
    }
    return glyphs;
}

tl::expected<std::vector<std::uint8_t>, FontError> write_font_file(FontTables& tables) {
    auto head_it = tables.find(table_tag("head"));
    if (head_it == tables.end() || head_it->second.size() < 12)
        return tl::unexpected(FontError("head range"));
    for (int k = 8; k < 12; ++k) head_it->second[k] = 0;
    const std::size_t n = tables.size();
    if (n >= 65536) return tl::unexpected(FontError("table count"));
    const unsigned selector = static_cast<unsigned>(std::bit_width(n) - 1);
    const std::uint32_t search_range = 16u << selector;

    std::vector<std::uint8_t> out;
    put_u32(out, 0x00010000);
    put_u16(out, static_cast<std::uint32_t>(n));
    put_u16(out, search_range);
    put_u16(out, selector);
    put_u16(out, static_cast<std::uint32_t>(16 * n - search_range));
    std::uint64_t offset = 12 + 16 * std::uint64_t(n);
    std::uint64_t head_offset = 0;
    for (const auto& [tag, bytes] : tables) {
        const std::uint64_t aligned_end = (offset + bytes.size() + 3) & ~std::uint64_t(3);
        if (aligned_end > kMaxTrueTypeBytes) return tl::unexpected(FontError("subset font budget"));
        if (tag == table_tag("head")) head_offset = offset;
        put_u32(out, tag);
        put_u32(out, table_checksum(bytes));
        put_u32(out, static_cast<std::uint32_t>(offset));
        put_u32(out, static_cast<std::uint32_t>(bytes.size()));
        offset = aligned_end;
    }
    out.reserve(offset);
    for (const auto& [tag, bytes] : tables) {
        out.insert(out.end(), bytes.begin(), bytes.end());
        while (out.size() % 4) out.push_back(0);
    }
    if (head_offset + 12 > out.size()) return tl::unexpected(FontError("checksum range"));
    const std::uint32_t adjustment = 0xB1B0AFBAu - table_checksum(out);
    for (int k = 0; k < 4; ++k) out[head_offset + 8 + k] = std::uint8_t(adjustment >> (24 - 8 * k));
    return out;
}

}  // namespace fonts
