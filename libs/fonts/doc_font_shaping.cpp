#include "fonts/doc_font_shaping.h"

#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "fonts/hb_shaping.h"
#include "fonts/sfnt.h"
#include "fonts/shaping_appearance.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

bool needs_contextual_tables(char32_t c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x0FFF) || (c >= 0x1780 && c <= 0x17FF);
}

struct ByteRun {
    std::size_t start = 0;  // bytes
    std::size_t end = 0;
    bool rtl = false;
};

// Visual runs as byte ranges of the UTF-8 text.
std::vector<ByteRun> visual_byte_runs(std::string_view text, const std::u32string& chars,
                                      bool rtl) {
    std::vector<UChar> utf16;
    std::vector<std::size_t> byte_of_unit;
    std::size_t byte = 0;
    for (char32_t c : chars) {
        std::string encoded;
        append_utf8(encoded, c);
        if (c > 0xFFFF) {
            utf16.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            byte_of_unit.push_back(byte);
            byte_of_unit.push_back(byte);
        } else {
            utf16.push_back(static_cast<UChar>(c));
            byte_of_unit.push_back(byte);
        }
        byte += encoded.size();
    }
    byte_of_unit.push_back(text.size());
    std::vector<ByteRun> runs;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UBiDi, void (*)(UBiDi*)> bidi(ubidi_open(), ubidi_close);
    if (!bidi) return runs;
    ubidi_setPara(bidi.get(), utf16.data(), static_cast<int32_t>(utf16.size()), rtl ? 1 : 0,
                  nullptr, &status);
    const int32_t count = ubidi_countRuns(bidi.get(), &status);
    if (U_FAILURE(status)) return runs;
    for (int32_t r = 0; r < count; ++r) {
        int32_t start = 0, length = 0;
        ubidi_getVisualRun(bidi.get(), r, &start, &length);
        if (length <= 0) continue;
        const UBiDiLevel level = ubidi_getLevelAt(bidi.get(), start);
        runs.push_back({byte_of_unit[static_cast<std::size_t>(start)],
                        byte_of_unit[static_cast<std::size_t>(start + length)], (level & 1) != 0});
    }
    return runs;
}

struct HbFace {
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    hb_font_t* font = nullptr;
    ~HbFace() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
    }
};

}  // namespace

bool needs_complex_shaping(std::string_view text) {
    for (char32_t c : utf8_chars(text)) {
        if ((c >= 0x0300 && c <= 0x036F) || (c >= 0x0590 && c <= 0x0FFF) ||
            (c >= 0x1780 && c <= 0x17FF) || (c >= 0x200C && c <= 0x200F) ||
            (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) {
            return true;
        }
    }
    return false;
}

tl::expected<ShapedRow, std::string> shape_row(std::span<const std::uint8_t> program,
                                               std::string_view text) {
    if (text.size() > kMaxEditedRowBytes || text.find_first_of("\r\n") != std::string_view::npos) {
        return tl::unexpected(std::string("shape one bounded text row at a time"));
    }
    ShapedRow row;
    if (text.empty()) return row;
    auto sfnt = SfntFile::open(program);
    if (!sfnt) {
        return tl::unexpected(
            std::string("the font program is not an sfnt font (TrueType or OpenType)"));
    }
    const std::string valid = utf8_lossy(text);
    const std::u32string chars = utf8_chars(valid);
    if (std::any_of(chars.begin(), chars.end(), needs_contextual_tables)) {
        const auto gsub = sfnt->table("GSUB");
        if (!gsub || gsub->size() < 10) {
            return tl::unexpected(std::string(
                "the source subset has no contextual substitution tables; select its full font"));
        }
    }

    HbFace hb;
    hb.blob = hb_blob_create(reinterpret_cast<const char*>(program.data()),
                             static_cast<unsigned>(program.size()), HB_MEMORY_MODE_READONLY,
                             nullptr, nullptr);
    hb.face = hb_face_create(hb.blob, 0);
    hb.font = hb_font_create(hb.face);
    const unsigned upem_units = hb_face_get_upem(hb.face);
    std::uint16_t head_upem = 0;
    if (auto head = sfnt->table("head"); head && head->size() >= 54)
        head_upem = read_u16(*head, 18);
    const double upem = head_upem == 0 ? (upem_units == 0 ? 1.0 : 1.0 * upem_units) : head_upem;
    hb_font_set_scale(hb.font, static_cast<int>(upem), static_cast<int>(upem));

    double pen = 0;
    for (const ByteRun& run : visual_byte_runs(valid, chars, base_direction_is_rtl(chars))) {
        if (run.end <= run.start || run.end > valid.size()) continue;
        const std::string_view piece =
            std::string_view(valid).substr(run.start, run.end - run.start);
        if (!decode_utf8(piece)) continue;
        const HbShaped shaped = shape_run(hb.font, piece, run.rtl);
        std::set<std::uint32_t> seen;
        for (const HbGlyph& g : shaped.glyphs) {
            if (g.glyph == 0) {
                return tl::unexpected(
                    std::string("the full font lacks a required contextual glyph; choose the "
                                "complete source face"));
            }
            RowGlyph glyph;
            if (seen.insert(g.cluster).second)
                glyph.text = std::string(cluster_bytes(shaped, piece, g.cluster));
            glyph.x = pen + g.x_offset / upem;
            glyph.y = g.y_offset / upem;
            glyph.glyph = g.glyph;
            row.glyphs.push_back(std::move(glyph));
            pen += g.x_advance / upem;
        }
    }
    row.advance = pen;
    if (!std::isfinite(pen) || row.glyphs.size() >= kMaxShapedGlyphs) {
        return tl::unexpected(std::string("shaped row exceeds its geometry budget"));
    }
    return row;
}

}  // namespace fonts
