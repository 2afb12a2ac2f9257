#include "fonts/embed.h"
#include "fonts/opentype.h"
#include "fonts/sfnt.h"
#include "fonts/truetype_tables.h"

namespace fonts {

tl::expected<void, std::string> validate_font_for_embedding(std::span<const std::uint8_t> file) {
    if (file.size() > kMaxEmbeddedFontBytes)
        return tl::unexpected(std::string("the selected font exceeds 16 MiB"));
    auto sfnt = SfntFile::open(file);
    if (!sfnt)
        return tl::unexpected(
            std::string("select a standalone TrueType/OpenType font (not a font collection)"));
    if (auto fvar = sfnt->table("fvar"); fvar && fvar->size() >= 16)
        return tl::unexpected(
            std::string("select a static instance of this variable font before embedding"));
    const bool outlines =
        sfnt->has_table("glyf") || (sfnt->table("CFF ") && cff_header_parses(*sfnt->table("CFF ")));
    auto head = sfnt->table("head");
    auto hhea = sfnt->table("hhea");
    if (!outlines || !head || head->size() < 54 || !hhea || hhea->size() < 36 ||
        !sfnt->has_table("hmtx"))
        return tl::unexpected(
            std::string("the selected font has no usable TrueType/CFF outlines and metrics"));
    if (auto os2 = sfnt->table("OS/2"); os2 && os2->size() >= 78) {
        if (embedding_permissions_refuse(read_u16(*os2, 8)))
            return tl::unexpected(std::string(
                "this font's embedding permissions prohibit editable outline embedding"));
    }
    auto font = OpenFont::open(file);
    if (!font || font->units_per_em() == 0 || !font->has_unicode_cmap())
        return tl::unexpected(
            std::string("the selected font has no Unicode mapping or valid units per em"));
    // One PDF font has two-byte codes without code 0.
    constexpr std::size_t kMappingLimit = 65535;
    std::size_t count = 0;
    bool too_many = false, outside = false;
    font->for_each_mapping([&](char32_t, std::uint32_t glyph) {
        if (glyph == 0) return true;
        if (glyph >= font->glyph_count()) outside = true;
        if (++count >= kMappingLimit) {
            too_many = true;
            return false;
        }
        return true;
    });
    if (too_many)
        return tl::unexpected(
            std::string("the selected font has too many Unicode mappings for one PDF font"));
    if (outside)
        return tl::unexpected(
            std::string("the selected font maps Unicode to a glyph outside its program"));
    return {};
}

}  // namespace fonts
