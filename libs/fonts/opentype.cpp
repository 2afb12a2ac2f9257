#include "fonts/opentype.h"

#include <hb-ot.h>
#include <hb.h>

#include "fonts/text_util.h"

namespace fonts {

std::optional<OpenFont> OpenFont::open(ByteSpan file) {
    auto sfnt = SfntFile::open(file);
    if (!sfnt) return std::nullopt;
    OpenFont f;
    f.sfnt_ = *sfnt;
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(file.data()),
                                     static_cast<unsigned>(file.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    f.face_ = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    f.font_ = hb_font_create(f.face_);
    if (auto head = sfnt->table("head"); head && head->size() >= 54)
        f.units_per_em_ = read_u16(*head, 18);
    if (auto maxp = sfnt->table("maxp"); maxp && maxp->size() >= 6)
        f.glyph_count_ = read_u16(*maxp, 4);
    // A Windows symbol subtable (3,0) and no Unicode one.
    if (auto cmap = sfnt->table("cmap"); cmap && cmap->size() >= 4) {
        bool unicode = false, symbol = false;
        const std::size_t count = read_u16(*cmap, 2);
        for (std::size_t i = 0; i < count && 4 + i * 8 + 8 <= cmap->size(); ++i) {
            const std::uint16_t platform = read_u16(*cmap, 4 + i * 8);
            const std::uint16_t encoding = read_u16(*cmap, 4 + i * 8 + 2);
            if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
                unicode = true;
            if (platform == 3 && encoding == 0) symbol = true;
        }
        f.symbol_cmap_ = symbol && !unicode;
    }
    return f;
}

OpenFont::OpenFont(OpenFont&& o) noexcept {
    *this = std::move(o);
}

OpenFont& OpenFont::operator=(OpenFont&& o) noexcept {
    if (this != &o) {
        if (font_) hb_font_destroy(font_);
        if (face_) hb_face_destroy(face_);
        sfnt_ = o.sfnt_;
        face_ = std::exchange(o.face_, nullptr);
        font_ = std::exchange(o.font_, nullptr);
        units_per_em_ = o.units_per_em_;
        glyph_count_ = o.glyph_count_;
        symbol_cmap_ = o.symbol_cmap_;
    }
    return *this;
}

OpenFont::~OpenFont() {
    if (font_) hb_font_destroy(font_);
    if (face_) hb_face_destroy(face_);
}

bool OpenFont::has_unicode_cmap() const {
    hb_set_t* set = hb_set_create();
    hb_face_collect_unicodes(face_, set);
    const bool any = !hb_set_is_empty(set);
    hb_set_destroy(set);
    return any;
}

std::optional<std::uint32_t> OpenFont::glyph_for(char32_t cp) const {
    hb_codepoint_t glyph = 0;
    if (hb_font_get_nominal_glyph(font_, cp, &glyph) && glyph != 0) return glyph;
    if (symbol_cmap_ && cp < 0x100 && hb_font_get_nominal_glyph(font_, cp + 0xF000, &glyph) &&
        glyph != 0)
        return glyph;
    return std::nullopt;
}

void OpenFont::walk_mappings(void* context, bool (*visit)(void*, char32_t, std::uint32_t)) const {
    hb_set_t* set = hb_set_create();
    hb_face_collect_unicodes(face_, set);
    hb_codepoint_t cp = HB_SET_VALUE_INVALID;
    while (hb_set_next(set, &cp)) {
        hb_codepoint_t glyph = 0;
        hb_font_get_nominal_glyph(font_, cp, &glyph);
        if (!visit(context, static_cast<char32_t>(cp), glyph)) break;
    }
    hb_set_destroy(set);
}

std::vector<std::pair<char32_t, std::uint32_t>> OpenFont::mappings(std::size_t limit) const {
    std::vector<std::pair<char32_t, std::uint32_t>> out;
    if (limit == 0) return out;
    for_each_mapping([&](char32_t cp, std::uint32_t glyph) {
        out.emplace_back(cp, glyph);
        return out.size() < limit;
    });
    return out;
}

std::uint32_t OpenFont::advance(std::uint32_t glyph) const {
    return glyph_advance(sfnt_, glyph).value_or(0);
}

namespace {

std::string language_tag_of(std::uint16_t platform, std::uint16_t language) {
    if (platform == 1 && language == 0) return "en";
    if (platform == 3 && (language & 0x3FF) == 0x09) return language == 0x0409 ? "en-US" : "en-x";
    return {};
}

std::optional<std::string> decode_name(std::uint16_t platform, std::uint16_t encoding,
                                       ByteSpan raw) {
    if (platform == 0 || (platform == 3 && (encoding == 0 || encoding == 1 || encoding == 10))) {
        if (raw.size() % 2 != 0) return std::nullopt;
        return decode_utf16be_lossy(raw);
    }
    if (platform == 1 && encoding == 0) {
        std::string out;
        for (std::uint8_t b : raw) {
            if (b >= 0x80) return std::nullopt;
            out.push_back(static_cast<char>(b));
        }
        return out;
    }
    return std::nullopt;
}

}  // namespace

std::vector<NameRecord> OpenFont::name_records() const {
    std::vector<NameRecord> out;
    auto name = sfnt_.table("name");
    if (!name || name->size() < 6) return out;
    const std::size_t count = read_u16(*name, 2);
    const std::size_t storage = read_u16(*name, 4);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 6 + i * 12;
        if (at + 12 > name->size()) break;
        NameRecord r;
        r.platform = read_u16(*name, at);
        r.encoding = read_u16(*name, at + 2);
        r.language = read_u16(*name, at + 4);
        r.name_id = read_u16(*name, at + 6);
        const std::size_t length = read_u16(*name, at + 8);
        const std::size_t offset = storage + read_u16(*name, at + 10);
        r.language_tag = language_tag_of(r.platform, r.language);
        if (offset <= name->size() && name->size() - offset >= length)
            r.text = decode_name(r.platform, r.encoding, name->subspan(offset, length));
        out.push_back(std::move(r));
    }
    return out;
}

std::optional<std::string> name_string(const OpenFont& font, std::uint16_t name_id) {
    // Longer names are not names but payloads.
    constexpr std::size_t kMaxNameBytes = 128;
    const auto records = font.name_records();
    const NameRecord* chosen = nullptr;
    for (const NameRecord& r : records)
        if (r.name_id == name_id && r.language_tag == "en" && r.text) {
            chosen = &r;
            break;
        }
    if (!chosen)
        for (const NameRecord& r : records)
            if (r.name_id == name_id && r.text) {
                chosen = &r;
                break;
            }
    if (!chosen || chosen->text->empty() || chosen->text->size() > kMaxNameBytes)
        return std::nullopt;
    return chosen->text;
}

}  // namespace fonts
