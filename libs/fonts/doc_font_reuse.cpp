#include "fonts/doc_font_reuse.h"

#include <ft2build.h>

#include <map>
#include <string>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include "fonts/doc_font_text.h"
#include "fonts/loaded_font.h"
#include "fonts/opentype.h"
#include "fonts/sfnt.h"
#include "fonts/text_util.h"
#include "fonts/truetype_tables.h"

namespace fonts {

namespace {

// A font's Unicode map covers at most the 256 single-byte codes we rebuild from.
constexpr std::size_t kMaxRebuiltMappings = 65536;

bool maps_any_character(std::span<const std::uint8_t> data) {
    auto font = OpenFont::open(data);
    if (!font) return false;
    for (const auto& [ch, glyph] : font->mappings(SIZE_MAX)) {
        if (glyph != 0) return true;
    }
    return false;
}

// Looks codes up in the program's own character-map subtables, in record order.
class RawCmap {
  public:
    explicit RawCmap(std::span<const std::uint8_t> data) {
        if (FT_Init_FreeType(&library_) != 0) return;
        if (FT_New_Memory_Face(library_, data.data(), static_cast<FT_Long>(data.size()), 0,
                               &face_) != 0)
            face_ = nullptr;
    }
    ~RawCmap() {
        if (face_) FT_Done_Face(face_);
        if (library_) FT_Done_FreeType(library_);
    }
    RawCmap(const RawCmap&) = delete;
    RawCmap& operator=(const RawCmap&) = delete;

    std::uint32_t lookup(std::uint32_t code) const {
        if (!face_) return 0;
        for (int i = 0; i < face_->num_charmaps; ++i) {
            // Only the file's own subtables: the reader may add a map of its own made from glyph
            // names.
            if (FT_Get_CMap_Format(face_->charmaps[i]) < 0) continue;
            if (FT_Set_Charmap(face_, face_->charmaps[i]) != 0) continue;
            if (const FT_UInt glyph = FT_Get_Char_Index(face_, code); glyph != 0) return glyph;
        }
        return 0;
    }

  private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

std::vector<std::uint8_t> format12_cmap(const std::map<char32_t, std::uint32_t>& map) {
    std::vector<std::uint8_t> t;
    const auto n = static_cast<std::uint32_t>(map.size());
    put_u16(t, 0), put_u16(t, 1), put_u16(t, 3), put_u16(t, 10), put_u32(t, 12);
    put_u16(t, 12), put_u16(t, 0), put_u32(t, 16 + 12 * n), put_u32(t, 0), put_u32(t, n);
    for (const auto& [ch, glyph] : map) put_u32(t, ch), put_u32(t, ch), put_u32(t, glyph);
    return t;
}

// The program with a character map built from the PDF font's codes, or none.
std::optional<std::vector<std::uint8_t>> with_rebuilt_cmap(const cos::Document& document,
                                                           const cos::Dictionary& font,
                                                           std::vector<std::uint8_t> data) {
    auto sfnt = SfntFile::open(data);
    const auto cmap = sfnt ? sfnt->table("cmap") : std::nullopt;
    if (!cmap || cmap->size() < 4) return std::nullopt;
    const LoadedFont loaded = LoadedFont::from_pdf(document, font);

    std::map<char32_t, std::uint32_t> map;
    {
        const RawCmap raw(data);
        for (std::uint32_t code = 0; code < 256; ++code) {
            const auto text = code_to_unicode(loaded, code);
            const auto ch = text ? single_char(*text) : std::nullopt;
            if (!ch) continue;
            std::uint32_t glyph = raw.lookup(code);
            if (glyph == 0) glyph = raw.lookup(code + 0xF000);
            if (glyph == 0) continue;
            map.try_emplace(*ch, glyph);
        }
    }
    if (map.empty() || map.size() > kMaxRebuiltMappings) return std::nullopt;

    if (data.size() < 6) return std::nullopt;
    const std::size_t count = read_u16(data, 4);
    if (count < 1 || count > kMaxTrueTypeTables) return std::nullopt;
    std::optional<std::size_t> cmap_record;
    std::optional<std::size_t> head_offset;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (rec + 16 > data.size()) return std::nullopt;
        const std::string tag(reinterpret_cast<const char*>(&data[rec]), 4);
        if (tag == "cmap") cmap_record = rec;
        if (tag == "head") head_offset = read_u32(data, rec + 8);
    }
    if (!cmap_record) return std::nullopt;

    const std::vector<std::uint8_t> table = format12_cmap(map);
    while (data.size() % 4) data.push_back(0);
    if (data.size() >= (std::uint64_t(1) << 32)) return std::nullopt;
    const auto offset = static_cast<std::uint32_t>(data.size());
    auto set32 = [&data](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) data[at + k] = std::uint8_t(v >> (24 - 8 * k));
    };
    set32(*cmap_record + 4, table_checksum(table));
    set32(*cmap_record + 8, offset);
    set32(*cmap_record + 12, static_cast<std::uint32_t>(table.size()));
    data.insert(data.end(), table.begin(), table.end());
    if (head_offset && *head_offset + 12 <= data.size()) {
        set32(*head_offset + 8, 0);
        set32(*head_offset + 8, 0xB1B0AFBAu - table_checksum(data));
    }
    if (!maps_any_character(data)) return std::nullopt;
    return data;
}

}  // namespace

std::optional<cos::Dictionary> resolve_dictionary(const cos::Document& document,
                                                  const cos::Object* object) {
    if (!object) return std::nullopt;
    const auto resolved = document.resolve(*object);
    if (!resolved) return std::nullopt;
    if (const auto* d = resolved->as_dictionary()) return *d;
    if (const auto* s = resolved->as_stream()) return s->dict;
    return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> load_document_font(const cos::Document& document,
                                                            const cos::Dictionary& font) {
    std::optional<cos::Dictionary> descendant;
    if (const cos::Object* list = font.get("DescendantFonts")) {
        const auto resolved = document.resolve(*list);
        if (const cos::Array* items = resolved ? resolved->as_array() : nullptr;
            items && !items->empty()) {
            descendant = resolve_dictionary(document, &items->front());
        }
    }
    const cos::Object* descriptor_value =
        descendant ? descendant->get("FontDescriptor") : font.get("FontDescriptor");
    const auto descriptor = resolve_dictionary(document, descriptor_value);
    if (!descriptor) return std::nullopt;

    for (const char* key : {"FontFile2", "FontFile3"}) {
        const cos::Object* value = descriptor->get(key);
        if (!value) continue;
        const auto resolved = document.resolve(*value);
        const cos::Stream* stream = resolved ? resolved->as_stream() : nullptr;
        if (!stream) continue;
        auto data = stream->decoded_data(kMaxDocumentFontProgramBytes);
        if (!data || data->size() > kMaxDocumentFontProgramBytes) continue;
        auto opened = OpenFont::open(*data);
        if (!opened || opened->units_per_em() == 0) continue;
        if (maps_any_character(*data)) return std::move(*data);
        if (auto rebuilt = with_rebuilt_cmap(document, font, std::move(*data))) return rebuilt;
    }
    return std::nullopt;
}

}  // namespace fonts
