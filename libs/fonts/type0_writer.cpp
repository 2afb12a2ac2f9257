#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "fonts/embed.h"
#include "fonts/opentype.h"
#include "fonts/sfnt.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

using cos::Object;

constexpr std::size_t kCmapBlock = 100;
// An advance beyond 16 em is not a real glyph.
constexpr double kMaxAdvance = 16000;
constexpr std::size_t kMaxFontNameBytes = 128;

std::string cmap_header(bool unicode) {
    return fmt::format(
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CMapName /{} "
        "def\n/CMapType {} def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n",
        unicode ? "OVUnicode" : "OVGlyphs", unicode ? 2 : 1);
}

constexpr std::string_view kCmapFooter =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

void append_utf16_hex(std::string& out, std::string_view text) {
    const auto cps = decode_utf8(text);
    const std::u32string fallback = U"\uFFFD";
    for (char32_t cp : cps ? *cps : fallback) {
        if (cp >= 0x10000) {
            const char32_t v = cp - 0x10000;
            out += fmt::format("{:04X}{:04X}", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
        } else {
            out += fmt::format("{:04X}", static_cast<unsigned>(cp));
        }
    }
}

std::vector<std::uint8_t> to_bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

}  // namespace

Object add_stream_object(cos::Document& document, std::vector<std::uint8_t> bytes) {
    return Object::reference(document.add_object(
        Object::stream(cos::Stream::make(cos::Dictionary{}, std::move(bytes)))));
}

std::optional<Object> find_full_font_stream(const cos::Document& document,
                                            std::span<const std::uint8_t> file) {
    std::size_t looked = 0;
    for (std::uint32_t number : document.object_numbers()) {
        if (looked++ >= kFullFontSearchObjects) break;
        const auto object = document.get_object(number);
        const cos::Stream* stream = object ? object->as_stream() : nullptr;
        if (!stream || !stream->dict.contains_key("OVFullFont")) continue;
        const auto data = stream->bytes.data();
        if (data.size() == file.size() && std::equal(data.begin(), data.end(), file.begin()))
            return Object::reference(number, document.generation_of(number));
    }
    return std::nullopt;
}

Object add_font_file_stream(std::span<const std::uint8_t> file, bool cff, cos::Document& document) {
    cos::Dictionary dict;
    dict.set("Length1", Object::integer(static_cast<std::int64_t>(file.size())));
    if (cff) dict.set("Subtype", Object::name("OpenType"));
    dict.set("OVFullFont", Object::boolean(true));
    return Object::reference(document.add_object(Object::stream(
        cos::Stream::make(std::move(dict), std::vector<std::uint8_t>(file.begin(), file.end())))));
}

tl::expected<std::string, std::string> write_cmap(cos::Document& document,
                                                  cos::Dictionary& font_resources,
                                                  std::span<const std::uint8_t> file,
                                                  std::string_view family,
                                                  const std::vector<GlyphMapping>& mappings) {
    if (auto screened = validate_font_for_embedding(file); !screened)
        return tl::unexpected(screened.error());
    if (mappings.size() > kMaxGlyphMappings)
        return tl::unexpected(std::string("shaped font mapping exceeds its budget"));
    for (const GlyphMapping& m : mappings)
        if (m.text.size() > kMaxMappingTextBytes)
            return tl::unexpected(std::string("shaped font mapping exceeds its budget"));

    const SfntFile sfnt = *SfntFile::open(file);
    const bool truetype = sfnt.has_table("glyf");
    const FontMetrics metrics = read_font_metrics_of(sfnt);
    const double scale = 1000.0 / metrics.units_per_em;

    std::string unicode_cmap = cmap_header(true);
    std::string glyph_cmap = cmap_header(false);
    std::vector<std::uint8_t> cid_to_gid = {0, 0};
    cos::Array widths;
    std::map<std::uint32_t, double> glyph_widths;

    for (std::size_t block = 0; block * kCmapBlock < mappings.size(); ++block) {
        const std::size_t first = block * kCmapBlock;
        const std::size_t n = std::min(kCmapBlock, mappings.size() - first);
        unicode_cmap += fmt::format("{} beginbfchar\n", n);
        glyph_cmap += fmt::format("{} begincidchar\n", n);
        for (std::size_t k = 0; k < n; ++k) {
            const GlyphMapping& m = mappings[first + k];
            const std::size_t code = first + k + 1;
            if (m.glyph > 0xFFFF) return tl::unexpected(std::string("font glyph limit"));
            if (m.glyph == 0 || m.glyph >= metrics.glyph_count)
                return tl::unexpected(std::string("font contains an unavailable shaped glyph"));
            const double width = glyph_advance(sfnt, m.glyph).value_or(0) * scale;
            if (!std::isfinite(width) || width < 0 || width > kMaxAdvance)
                return tl::unexpected(std::string("font contains an invalid advance"));
            cid_to_gid.push_back(static_cast<std::uint8_t>(m.glyph >> 8));
            cid_to_gid.push_back(static_cast<std::uint8_t>(m.glyph & 0xFF));
            widths.push_back(Object::real(width));
            glyph_widths[m.glyph] = width;
            glyph_cmap += fmt::format("<{:04X}> {}\n", code, m.glyph);
            unicode_cmap += fmt::format("<{:04X}> <", code);
            append_utf16_hex(unicode_cmap, m.text);
            unicode_cmap += ">\n";
        }
        unicode_cmap += "endbfchar\n";
        glyph_cmap += "endcidchar\n";
    }
    unicode_cmap += kCmapFooter;
    glyph_cmap += kCmapFooter;

    std::string font_name;
    for (char c : family)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            font_name.push_back(c);
    if (font_name.empty() || font_name.size() > kMaxFontNameBytes)
        return tl::unexpected(std::string("the font family name is invalid"));
    if (!metrics.bbox) return tl::unexpected(std::string("font has no outline bounds"));

    // Nothing can fail from here on: the document is changed only now.
    cos::Dictionary descriptor;
    descriptor.set("Type", Object::name("FontDescriptor"));
    descriptor.set("FontName", Object::name(font_name));
    descriptor.set("FontFamily", Object::string(cos::PdfString::literal(family)));
    descriptor.set("Flags", Object::integer(4));
    descriptor.set("ItalicAngle", Object::real(metrics.italic_angle));
    descriptor.set("Ascent", Object::real(metrics.ascent * scale));
    descriptor.set("Descent", Object::real(metrics.descent * scale));
    descriptor.set("CapHeight", Object::real(metrics.cap_height.value_or(metrics.ascent) * scale));
    descriptor.set("StemV", Object::integer(80));
    cos::Array bbox;
    for (double v : *metrics.bbox) bbox.push_back(Object::real(v * scale));
    descriptor.set("FontBBox", Object::array(std::move(bbox)));
    Object font_file = find_full_font_stream(document, file).value_or(Object());
    if (font_file.is_null()) font_file = add_font_file_stream(file, !truetype, document);
    descriptor.set(truetype ? "FontFile2" : "FontFile3", font_file);
    const Object descriptor_ref = Object::reference(document.add_object(std::move(descriptor)));

    cos::Dictionary cid_font;
    cid_font.set("Type", Object::name("Font"));
    cid_font.set("Subtype", Object::name(truetype ? "CIDFontType2" : "CIDFontType0"));
    cid_font.set("BaseFont", Object::name(font_name));
    cos::Dictionary system_info;
    system_info.set("Registry", Object::string(cos::PdfString::literal("Adobe")));
    system_info.set("Ordering", Object::string(cos::PdfString::literal("Identity")));
    system_info.set("Supplement", Object::integer(0));
    cid_font.set("CIDSystemInfo", Object::dictionary(std::move(system_info)));
    cid_font.set("FontDescriptor", descriptor_ref);
    cos::Array w;
    if (truetype) {
        cid_font.set("CIDToGIDMap", add_stream_object(document, std::move(cid_to_gid)));
        w.push_back(Object::integer(1));
        w.push_back(Object::array(std::move(widths)));
    } else {
        for (const auto& [glyph, width] : glyph_widths) {
            w.push_back(Object::integer(glyph));
            w.push_back(Object::array(cos::Array{Object::real(width)}));
        }
    }
    cid_font.set("W", Object::array(std::move(w)));
    const Object cid_font_ref = Object::reference(document.add_object(std::move(cid_font)));

    cos::Dictionary type0;
    type0.set("Type", Object::name("Font"));
    type0.set("Subtype", Object::name("Type0"));
    type0.set("BaseFont", Object::name(font_name));
    type0.set("Encoding", truetype ? Object::name("Identity-H")
                                   : add_stream_object(document, to_bytes(glyph_cmap)));
    type0.set("DescendantFonts", Object::array(cos::Array{cid_font_ref}));
    type0.set("ToUnicode", add_stream_object(document, to_bytes(unicode_cmap)));
    const Object type0_ref = Object::reference(document.add_object(std::move(type0)));

    for (std::uint64_t n = 0;; ++n) {
        std::string name = fmt::format("OVFull{}", n);
        if (font_resources.contains_key(name)) continue;
        font_resources.set(name, type0_ref);
        return name;
    }
}

}  // namespace fonts
