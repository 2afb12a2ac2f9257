#include "fonts/outlines.h"

#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

#include "fonts/text_util.h"

namespace fonts {
namespace {

// An advance beyond these (in ems) is not a real glyph.
constexpr double kMaxCharAdvance = 2;
constexpr double kMaxShapingAdvance = 8;
constexpr double kSlantSkew = 0.21;

hb_draw_funcs_t* pen_funcs() {
    static hb_draw_funcs_t* funcs = [] {
        hb_draw_funcs_t* f = hb_draw_funcs_create();
        hb_draw_funcs_set_move_to_func(
            f,
            [](hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float x, float y, void*) {
                static_cast<OutlinePen*>(pen)->move_to(x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_line_to_func(
            f,
            [](hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float x, float y, void*) {
                static_cast<OutlinePen*>(pen)->line_to(x, y);
            },
            nullptr, nullptr);
        hb_draw_funcs_set_quadratic_to_func(
            f,
            [](hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float cx, float cy, float x, float y,
               void*) { static_cast<OutlinePen*>(pen)->quad_to(cx, cy, x, y); },
            nullptr, nullptr);
        hb_draw_funcs_set_cubic_to_func(
            f,
            [](hb_draw_funcs_t*, void* pen, hb_draw_state_t*, float c1x, float c1y, float c2x,
               float c2y, float x, float y,
               void*) { static_cast<OutlinePen*>(pen)->curve_to(c1x, c1y, c2x, c2y, x, y); },
            nullptr, nullptr);
        hb_draw_funcs_set_close_path_func(
            f,
            [](hb_draw_funcs_t*, void* pen, hb_draw_state_t*, void*) {
                static_cast<OutlinePen*>(pen)->close();
            },
            nullptr, nullptr);
        hb_draw_funcs_make_immutable(f);
        return f;
    }();
    return funcs;
}

bool draw_glyph(const OpenFont& font, std::uint32_t glyph, OutlinePen& pen) {
    if (glyph >= hb_face_get_glyph_count(font.face())) return false;
    hb_font_get_glyph_shape(font.font(), glyph, pen_funcs(), &pen);
    pen.close();
    return true;
}

double units_of(const OpenFont& font) {
    return font.units_per_em() < 2 ? 1.0 : font.units_per_em();
}

bool is_boundary(std::string_view text, std::size_t at) {
    return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

struct ShapingFonts {
    std::optional<OpenFont> font;
};

const ShapingFonts& shaping_fonts(bool thai) {
    static const ShapingFonts thai_font = [] {
        const FontFace* face = first_thai_face();
        return ShapingFonts{face ? OpenFont::open(face->file()) : std::nullopt};
    }();
    static const ShapingFonts arabic_font = [] {
        const FontFace* face = first_arabic_face();
        return ShapingFonts{face ? OpenFont::open(face->file()) : std::nullopt};
    }();
    return thai ? thai_font : arabic_font;
}

}  // namespace

std::string_view message(OutlineError error) {
    switch (error) {
        case OutlineError::FontUnavailable:
            return "font unavailable";
        case OutlineError::NoOutline:
            return "no usable outline";
        case OutlineError::TooComplex:
            return "outline too complex";
    }
    return "";
}

const OpenFont* load_shaping_font(bool thai) {
    const ShapingFonts& fonts = shaping_fonts(thai);
    return fonts.font ? &*fonts.font : nullptr;
}

tl::expected<GlyphOutline, OutlineError> glyph_outline(const OpenFont& font, std::uint32_t glyph,
                                                       double advance) {
    OutlinePen pen(1.0 / units_of(font), 0, 0, kGlyphPointLimit);
    if (!draw_glyph(font, glyph, pen)) return tl::unexpected(OutlineError::NoOutline);
    if (pen.overflow || pen.contours.size() > kMaxGlyphPolygons)
        return tl::unexpected(OutlineError::TooComplex);
    GlyphOutline out;
    out.advance = advance;
    bool any = false;
    for (const Polygon& poly : pen.contours)
        for (const Point& p : poly) {
            if (!std::isfinite(p.first) || !std::isfinite(p.second))
                return tl::unexpected(OutlineError::NoOutline);
            if (!any) out.min = out.max = p, any = true;
            out.min = {std::min(out.min.first, p.first), std::min(out.min.second, p.second)};
            out.max = {std::max(out.max.first, p.first), std::max(out.max.second, p.second)};
        }
    if (!any) out.min = {0, 0}, out.max = {advance, 0};
    out.paths = std::move(pen.contours);
    return out;
}

tl::expected<GlyphOutline, OutlineError> char_outline(const FontFace& face, char32_t ch) {
    auto font = OpenFont::open(face.file());
    if (!font) return tl::unexpected(OutlineError::NoOutline);
    auto glyph = font->glyph_for(ch);
    if (!glyph) return tl::unexpected(OutlineError::NoOutline);
    const double advance = font->advance(*glyph) / units_of(*font);
    if (!(advance > 0) || !std::isfinite(advance) || advance > kMaxCharAdvance)
        return tl::unexpected(OutlineError::NoOutline);
    return glyph_outline(*font, *glyph, advance);
}

tl::expected<GlyphOutline, OutlineError> shaping_glyph_outline(bool thai, std::uint32_t glyph) {
    const OpenFont* font = load_shaping_font(thai);
    if (!font) return tl::unexpected(OutlineError::FontUnavailable);
    auto maxp = font->sfnt().table("maxp");
    if (!maxp || maxp->size() < 6 || glyph >= read_u16(*maxp, 4))
        return tl::unexpected(OutlineError::NoOutline);
    const double advance = font->advance(glyph) / units_of(*font);
    if (!std::isfinite(advance) || advance < 0 || advance > kMaxShapingAdvance)
        return tl::unexpected(OutlineError::NoOutline);
    return glyph_outline(*font, glyph, advance);
}

std::optional<std::uint32_t> arabic_shaping_glyph(char32_t ch) {
    const OpenFont* font = load_shaping_font(false);
    return font ? font->glyph_for(ch) : std::nullopt;
}

bool thai_font_has_char(char32_t ch) {
    const OpenFont* font = load_shaping_font(true);
    return font && font->glyph_for(ch).has_value();
}

TextOutline signature_text_outline(std::string_view text) {
    const auto cps = decode_utf8(text);
    if (!cps || cps->size() > kMaxSignatureChars) return {};
    auto primary = OpenFont::open(signature_handwriting_face().file());
    auto fallback = OpenFont::open(signature_sans_face().file());
    if (!primary) return {};
    const double p = 1.0 / units_of(*primary);
    double f = 0;
    if (fallback) {
        const auto pm = read_font_metrics_of(primary->sfnt());
        const auto fm = read_font_metrics_of(fallback->sfnt());
        double r = 1;
        if (pm.cap_height && fm.cap_height && *pm.cap_height > 0 && *fm.cap_height > 0)
            r = (*pm.cap_height / units_of(*primary)) / (*fm.cap_height / units_of(*fallback));
        r = std::isfinite(r) ? std::clamp(r, 0.5, 2.0) : 1.0;
        f = r / units_of(*fallback);
    }
    OutlinePen pen(p, 0, 0, kTextPointLimit);
    double x = 0;
    for (char32_t ch : *cps) {
        if (auto glyph = primary->glyph_for(ch)) {
            pen.scale = p, pen.skew = 0, pen.x_offset = x;
            draw_glyph(*primary, *glyph, pen);
            x += primary->advance(*glyph) * p;
        } else if (auto fb = fallback ? fallback->glyph_for(ch) : std::nullopt) {
            pen.scale = f, pen.skew = kSlantSkew, pen.x_offset = x;
            draw_glyph(*fallback, *fb, pen);
            x += fallback->advance(*fb) * f;
        }
    }
    if (pen.overflow) return {};
    const auto metrics = read_font_metrics_of(primary->sfnt());
    return TextOutline{std::move(pen.contours), x, metrics.ascent * p, metrics.descent * p};
}

tl::expected<std::vector<ShapedCluster>, OutlineError> shape_clusters(std::string_view text,
                                                                      bool rtl, bool thai) {
    const OpenFont* font = load_shaping_font(thai);
    if (!font) return tl::unexpected(OutlineError::FontUnavailable);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0,
                       static_cast<int>(text.size()));
    hb_buffer_set_script(buffer, thai ? HB_SCRIPT_THAI : HB_SCRIPT_ARABIC);
    hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    // Set explicitly: the engine's default language follows the process locale.
    hb_buffer_set_language(buffer, hb_language_from_string(thai ? "th" : "ar", -1));
    hb_buffer_set_cluster_level(buffer, thai ? HB_BUFFER_CLUSTER_LEVEL_MONOTONE_GRAPHEMES
                                             : HB_BUFFER_CLUSTER_LEVEL_CHARACTERS);
    hb_shape(font->font(), buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<std::uint32_t> offsets;
    for (unsigned i = 0; i < count; ++i) offsets.push_back(infos[i].cluster);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    const double units = units_of(*font);
    std::vector<ShapedCluster> clusters;
    for (unsigned i = 0; i < count; ++i) {
        if (infos[i].codepoint == 0) {
            hb_buffer_destroy(buffer);
            return tl::unexpected(OutlineError::NoOutline);
        }
        const std::uint32_t start = infos[i].cluster;
        if (clusters.empty() || clusters.back().start != start) {
            ShapedCluster c;
            c.start = start;
            c.thai = thai;
            auto next = std::upper_bound(offsets.begin(), offsets.end(), start);
            const std::size_t end = next == offsets.end() ? text.size() : *next;
            if (start <= end && end <= text.size() && is_boundary(text, start) &&
                is_boundary(text, end))
                c.text = std::string(text.substr(start, end - start));
            clusters.push_back(std::move(c));
        }
        ShapedCluster& c = clusters.back();
        c.glyphs.push_back({infos[i].codepoint, positions[i].x_offset / units + c.advance,
                            positions[i].y_offset / units});
        c.advance += positions[i].x_advance / units;
    }
    hb_buffer_destroy(buffer);
    return clusters;
}

}  // namespace fonts
