#include "fonts/subset_truetype.h"

#include <hb-subset.h>
#include <hb.h>

#include <memory>

#include "fonts/opentype.h"
#include "fonts/sfnt.h"
#include "fonts/standard_tables.h"

namespace fonts {

namespace {

constexpr std::uint16_t kArgsAreWords = 0x0001;
constexpr std::uint16_t kHaveScale = 0x0008;
constexpr std::uint16_t kMoreComponents = 0x0020;
constexpr std::uint16_t kHaveXYScale = 0x0040;
constexpr std::uint16_t kHaveTwoByTwo = 0x0080;

// Component glyph ids of a glyph; empty for an empty or simple glyph.
tl::expected<std::vector<std::uint16_t>, FontError> components_of(
    const std::vector<std::uint8_t>& glyph) {
    std::vector<std::uint16_t> out;
    if (glyph.empty()) return out;
    if (glyph.size() == 1) return tl::unexpected(FontError("truncated font"));
    if (static_cast<std::int16_t>(read_u16(glyph, 0)) >= 0) return out;
    std::size_t at = 10;
    for (std::size_t count = 1;; ++count) {
        if (at + 4 > glyph.size()) return tl::unexpected(FontError("truncated font"));
        const std::uint16_t flags = read_u16(glyph, at);
        out.push_back(read_u16(glyph, at + 2));
        std::size_t size = 4 + ((flags & kArgsAreWords) ? 4 : 2);
        if (flags & kHaveScale) {
            size += 2;
        } else if (flags & kHaveXYScale) {
            size += 4;
        } else if (flags & kHaveTwoByTwo) {
            size += 8;
        }
        at += size;
        if (at > glyph.size()) return tl::unexpected(FontError("truncated composite"));
        if (!(flags & kMoreComponents)) break;
        if (count >= kMaxCompositeComponents) return tl::unexpected(FontError("composite budget"));
    }
    return out;
}

struct HbDeleter {
    void operator()(hb_blob_t* b) const { hb_blob_destroy(b); }
    void operator()(hb_face_t* f) const { hb_face_destroy(f); }
    void operator()(hb_subset_input_t* i) const { hb_subset_input_destroy(i); }
};

// The subsetter's font file for the glyph set, with glyph ids kept; none on failure.
std::optional<std::vector<std::uint8_t>> run_subsetter(std::span<const std::uint8_t> font,
                                                       const std::set<std::uint16_t>& glyphs) {
    std::unique_ptr<hb_blob_t, HbDeleter> blob(hb_blob_create(
        reinterpret_cast<const char*>(font.data()), static_cast<unsigned>(font.size()),
        HB_MEMORY_MODE_READONLY, nullptr, nullptr));
    std::unique_ptr<hb_face_t, HbDeleter> face(hb_face_create(blob.get(), 0));
    std::unique_ptr<hb_subset_input_t, HbDeleter> input(hb_subset_input_create_or_fail());
    if (!input) return std::nullopt;
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    hb_set_t* glyph_set = hb_subset_input_glyph_set(input.get());
    for (std::uint16_t g : glyphs) hb_set_add(glyph_set, g);
    // Layout tables come from the source or not at all; the subsetter need not spend time on them.
    hb_set_t* drop = hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag :
         {"GSUB", "GPOS", "GDEF", "kern", "hdmx", "vhea", "vmtx", "DSIG", "BASE", "JSTF", "MATH"}) {
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    }
    std::unique_ptr<hb_face_t, HbDeleter> result(hb_subset_or_fail(face.get(), input.get()));
    if (!result) return std::nullopt;
    std::unique_ptr<hb_blob_t, HbDeleter> out(hb_face_reference_blob(result.get()));
    unsigned length = 0;
    const char* data = hb_blob_get_data(out.get(), &length);
    if (!data || length == 0) return std::nullopt;
    return std::vector<std::uint8_t>(data, data + length);
}

bool maps_arabic(const OpenFont& font) {
    struct Range {
        char32_t lo, hi;
    };
    for (Range r : {Range{0x0600, 0x08FF}, Range{0xFB50, 0xFDFF}, Range{0xFE70, 0xFEFC}}) {
        for (char32_t c = r.lo; c <= r.hi; ++c) {
            hb_codepoint_t glyph = 0;
            if (hb_font_get_nominal_glyph(font.font(), c, &glyph) && glyph != 0) return true;
        }
    }
    return false;
}

}  // namespace

tl::expected<std::vector<std::uint8_t>, FontError> subset_truetype(
    std::span<const std::uint8_t> font, const std::set<std::uint16_t>& requested) {
    auto glyph_count = validate_truetype(font);
    if (!glyph_count) return tl::unexpected(glyph_count.error());
    auto source = read_table_directory(font);
    if (!source) return tl::unexpected(source.error());

    std::set<std::uint16_t> keep = requested;
    keep.insert(0);
    std::vector<std::uint16_t> stack(keep.begin(), keep.end());
    while (!stack.empty()) {
        const std::uint16_t g = stack.back();
        stack.pop_back();
        auto bytes = glyph_data(*source, g);
        if (!bytes) return tl::unexpected(bytes.error());
        auto components = components_of(*bytes);
        if (!components) return tl::unexpected(components.error());
        for (std::uint16_t c : *components) {
            if (keep.insert(c).second) stack.push_back(c);
        }
    }

    auto subset = run_subsetter(font, keep);
    if (!subset) return tl::unexpected(FontError("subsetter rejected font"));
    auto result = read_table_directory(*subset);
    if (!result) return tl::unexpected(result.error());

    for (std::string_view tag : {"head", "hhea", "hmtx", "maxp", "cmap", "OS/2", "gasp"}) {
        if (auto it = source->find(table_tag(tag)); it != source->end())
            (*result)[it->first] = it->second;
    }
    auto opened = OpenFont::open(font);
    if (!opened) return tl::unexpected(FontError("font parse"));
    if (maps_arabic(*opened)) {
        for (std::string_view tag : {"GSUB", "GDEF"}) {
            if (auto it = source->find(table_tag(tag)); it != source->end())
                (*result)[it->first] = it->second;
        }
    }

    std::vector<std::uint8_t> glyf;
    std::vector<std::uint8_t> loca;
    loca.reserve(4 * (std::size_t(*glyph_count) + 1));
    auto put_loca = [&loca](std::size_t v) {
        for (int shift = 24; shift >= 0; shift -= 8) loca.push_back(std::uint8_t(v >> shift));
    };
    for (std::uint32_t g = 0; g < *glyph_count; ++g) {
        put_loca(glyf.size());
        if (!keep.count(static_cast<std::uint16_t>(g))) continue;
        auto bytes = glyph_data(*source, static_cast<std::uint16_t>(g));
        if (!bytes) return tl::unexpected(bytes.error());
        glyf.insert(glyf.end(), bytes->begin(), bytes->end());
        if (glyf.size() % 2) glyf.push_back(0);
    }
    put_loca(glyf.size());
    (*result)[table_tag("glyf")] = std::move(glyf);
    (*result)[table_tag("loca")] = std::move(loca);
    auto& head = (*result)[table_tag("head")];
    if (head.size() < 52) return tl::unexpected(FontError("head range"));
    head[50] = 0;
    head[51] = 1;

    auto out = write_font_file(*result);
    if (!out) return tl::unexpected(out.error());
    if (auto check = validate_truetype(*out); !check) return tl::unexpected(check.error());
    return out;
}

tl::expected<std::vector<std::uint16_t>, FontError> glyphs_for_simple_encoding(
    std::span<const std::uint8_t> font, std::string_view encoding,
    std::span<const std::uint8_t> text) {
    const char32_t* table = nullptr;
    if (encoding == "StandardEncoding") {
        table = kStandardEncodingToUnicode;
    } else if (encoding == "MacRomanEncoding") {
        table = kMacRomanToUnicode;
    } else if (encoding == "WinAnsiEncoding") {
        table = kWinAnsiToUnicode;
    } else {
        return tl::unexpected(FontError("unusual simple encoding"));
    }
    auto opened = OpenFont::open(font);
    if (!opened) return tl::unexpected(FontError("font parse"));
    std::vector<std::uint16_t> out;
    out.reserve(text.size());
    for (std::uint8_t byte : text) {
        const char32_t value = table[byte];
        if (value == 0) return tl::unexpected(FontError("undefined simple code"));
        const auto cmap = opened->sfnt().table("cmap");
        if (!cmap || cmap->size() < 4 || !opened->has_unicode_cmap()) {
            return tl::unexpected(FontError("missing Unicode cmap glyph"));
        }
        const auto glyph = opened->glyph_for(value);
        if (!glyph) return tl::unexpected(FontError("missing Unicode cmap glyph"));
        if (*glyph >= 65536) return tl::unexpected(FontError("glyph overflow"));
        out.push_back(static_cast<std::uint16_t>(*glyph));
    }
    return out;
}

}  // namespace fonts
