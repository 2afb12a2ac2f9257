#include "fonts/sfnt.h"

#include <cstring>

namespace fonts {

std::uint16_t read_u16(ByteSpan data, std::size_t at) {
    if (at > data.size() || data.size() - at < 2) return 0;
    return static_cast<std::uint16_t>((data[at] << 8) | data[at + 1]);
}

std::int16_t read_i16(ByteSpan data, std::size_t at) {
    return static_cast<std::int16_t>(read_u16(data, at));
}

std::uint32_t read_u32(ByteSpan data, std::size_t at) {
    if (at > data.size() || data.size() - at < 4) return 0;
    return (static_cast<std::uint32_t>(data[at]) << 24) |
           (static_cast<std::uint32_t>(data[at + 1]) << 16) |
           (static_cast<std::uint32_t>(data[at + 2]) << 8) | data[at + 3];
}

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put_u16(out, v >> 16);
    put_u16(out, v & 0xFFFF);
}

bool is_standalone_sfnt(ByteSpan file) {
    if (file.size() < 12) return false;
    const std::uint32_t version = read_u32(file, 0);
    return version == 0x00010000u || version == 0x74727565u /* true */ ||
           version == 0x4F54544Fu /* OTTO */;
}

std::optional<SfntFile> SfntFile::open(ByteSpan file) {
    if (!is_standalone_sfnt(file)) return std::nullopt;
    SfntFile font;
    font.file_ = file;
    const std::size_t count = read_u16(file, 4);
    if (12 + count * 16 > file.size()) return font;
    font.entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + i * 16;
        Entry e{};
        std::memcpy(e.tag, file.data() + at, 4);
        e.offset = read_u32(file, at + 8);
        e.length = read_u32(file, at + 12);
        font.entries_.push_back(e);
    }
    return font;
}

std::optional<ByteSpan> SfntFile::table(std::string_view tag) const {
    if (tag.size() != 4) return std::nullopt;
    for (const Entry& e : entries_) {
        if (std::memcmp(e.tag, tag.data(), 4) != 0) continue;
        if (e.offset > file_.size() || file_.size() - e.offset < e.length) return std::nullopt;
        return file_.subspan(e.offset, e.length);
    }
    return std::nullopt;
}

bool cff_header_parses(ByteSpan cff) {
    if (cff.size() < 4) return false;
    const std::uint8_t major = cff[0];
    const std::uint8_t header_size = cff[2];
    const std::uint8_t offset_size = cff[3];
    return major == 1 && header_size >= 4 && header_size <= cff.size() && offset_size >= 1 &&
           offset_size <= 4;
}

FontMetrics read_font_metrics_of(const SfntFile& font) {
    FontMetrics m;
    if (auto head = font.table("head"); head && head->size() >= 54) {
        m.units_per_em = read_u16(*head, 18);
        const double x0 = read_i16(*head, 36), y0 = read_i16(*head, 38);
        const double x1 = read_i16(*head, 40), y1 = read_i16(*head, 42);
        if (x0 < x1 && y0 < y1) m.bbox = std::array<double, 4>{x0, y0, x1, y1};
    }
    if (auto maxp = font.table("maxp"); maxp && maxp->size() >= 6)
        m.glyph_count = read_u16(*maxp, 4);
    if (auto hhea = font.table("hhea"); hhea && hhea->size() >= 36) {
        m.ascent = read_i16(*hhea, 4);
        m.descent = read_i16(*hhea, 6);
    }
    if (auto os2 = font.table("OS/2"); os2 && os2->size() >= 90 && read_u16(*os2, 0) >= 2) {
        const std::int16_t cap = read_i16(*os2, 88);
        if (cap != 0) m.cap_height = cap;
    }
    if (auto post = font.table("post"); post && post->size() >= 8) {
        m.italic_angle = static_cast<std::int32_t>(read_u32(*post, 4)) / 65536.0;
    }
    return m;
}

std::optional<std::uint16_t> glyph_advance(const SfntFile& font, std::uint32_t glyph) {
    auto hhea = font.table("hhea");
    auto hmtx = font.table("hmtx");
    if (!hhea || hhea->size() < 36 || !hmtx) return std::nullopt;
    const std::uint32_t metrics = read_u16(*hhea, 34);
    if (metrics == 0) return std::nullopt;
    // Glyphs past the last long metric share its advance.
    const std::uint32_t index = glyph < metrics ? glyph : metrics - 1;
    const std::size_t at = static_cast<std::size_t>(index) * 4;
    if (at + 2 > hmtx->size()) return std::nullopt;
    return read_u16(*hmtx, at);
}

}  // namespace fonts
