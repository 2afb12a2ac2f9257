#include "fonts/appearance_embed.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "fonts/appearance_faces.h"
#include "fonts/embed.h"
#include "fonts/font_dict_utils.h"
#include "fonts/sfnt.h"
#include "fonts/standard_text.h"
#include "fonts/subset_truetype.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

using Error = std::string;

tl::expected<void, Error> fail(const char* text) {
    return tl::unexpected(Error(text));
}

// A Dictionary, or the dictionary of a Stream; none for anything else.
std::optional<cos::Dictionary> dictionary_of(const cos::SharedObject& object) {
    if (!object) return std::nullopt;
    if (const auto* d = object->as_dictionary()) return *d;
    if (const auto* s = object->as_stream()) return s->dict;
    return std::nullopt;
}

void append_utf16_hex(std::string& out, std::string_view text) {
    for (char32_t c : utf8_chars(text)) {
        if (c > 0xFFFF) {
            out += fmt::format("{:04X}{:04X}", 0xD800 + ((c - 0x10000) >> 10),
                               0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += fmt::format("{:04X}", static_cast<std::uint32_t>(c));
        }
    }
}

bool has_right_to_left_text(std::string_view text) {
    for (char32_t c : utf8_chars(text)) {
        const auto dir = u_charDirection(static_cast<UChar32>(c));
        if (dir == U_RIGHT_TO_LEFT || dir == U_RIGHT_TO_LEFT_ARABIC) return true;
    }
    return false;
}

// Renames the font objects behind `resource` with a subset tag and recompresses the program.
tl::expected<void, Error> finish_font(cos::Document& document,
                                      const cos::Dictionary& font_resources,
                                      const std::string& resource) {
    const cos::Object* entry = font_resources.get(resource);
    if (!entry || !entry->is_reference()) return fail("appearance font reference");
    const cos::ObjectId font_id = *entry->as_reference();
    auto font = dictionary_of(document.get_object(font_id.number));
    if (!font) return fail("appearance font dictionary");

    const cos::Object* descendants = font->get("DescendantFonts");
    const cos::Array* list = descendants ? descendants->as_array() : nullptr;
    if (!list || list->empty() || !list->front().is_reference())
        return fail("appearance descendant");
    const cos::ObjectId descendant_id = *list->front().as_reference();
    auto descendant = dictionary_of(document.get_object(descendant_id.number));
    if (!descendant) return fail("appearance descendant dictionary");

    const auto descriptor_id = descendant->get_reference("FontDescriptor");
    if (!descriptor_id) return fail("appearance descriptor");
    auto descriptor = dictionary_of(document.get_object(descriptor_id->number));
    if (!descriptor) return fail("appearance descriptor dictionary");
    const auto program_id = descriptor->get_reference("FontFile2");
    if (!program_id) return fail("appearance TrueType program");

    const auto base = font->get_name("BaseFont");
    const std::string name =
        subset_tag(font_id.number) + "+" + (base ? utf8_lossy(*base) : std::string("Appearance"));
    font->set("BaseFont", cos::Object::name(name));
    descendant->set("BaseFont", cos::Object::name(name));
    descriptor->set("FontName", cos::Object::name(name));

    const auto program = document.get_object(program_id->number);
    const cos::Stream* stream = program ? program->as_stream() : nullptr;
    if (!stream) return fail("appearance font program stream");
    cos::Dictionary program_dict = stream->dict;
    program_dict.remove("OVFullFont");
    auto data = stream->decoded_data(kEmbeddedProgramDecodeLimit);
    if (!data) return tl::unexpected(Error(data.error().message()));
    cos::Stream compressed = cos::Stream::new_flate(std::move(program_dict), *data);

    document.set_object(program_id->number, program_id->generation,
                        cos::Object::stream(std::move(compressed)));
    document.set_object(descriptor_id->number, descriptor_id->generation,
                        cos::Object::dictionary(*descriptor));
    document.set_object(descendant_id.number, descendant_id.generation,
                        cos::Object::dictionary(*descendant));
    document.set_object(font_id.number, font_id.generation, cos::Object::dictionary(*font));
    return {};
}

}  // namespace

std::string subset_tag(std::uint32_t n) {
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag.push_back(static_cast<char>('A' + n % 26));
        n /= 26;
    }
    return tag;
}

tl::expected<void, std::string> embed_appearance_font(const ShapedText& row,
                                                      cos::Document& document,
                                                      cos::Dictionary& font_resources,
                                                      std::string& content, double x, double y,
                                                      double font_size,
                                                      const std::optional<CombLayout>& comb) {
    if (!std::isfinite(font_size) || font_size <= 0 || !std::isfinite(x) || !std::isfinite(y)) {
        return fail("invalid appearance geometry");
    }
    if (comb && (!std::isfinite(comb->cell_width) || comb->cell_width <= 0 ||
                 comb->cell_count >= kMaxCombCells)) {
        return fail("invalid comb geometry");
    }

    // Codes: one per distinct (text, glyph) of a face, counting from 1.
    std::map<std::size_t, std::vector<GlyphMapping>> code_table;
    // (face, glyph, text) -> code, so that a long row does not search its entries linearly.
    std::map<std::tuple<std::size_t, std::uint32_t, std::string>, std::size_t> known_codes;
    std::vector<std::uint16_t> glyph_codes;
    glyph_codes.reserve(row.glyphs.size());
    for (const AppearanceGlyph& glyph : row.glyphs) {
        std::string text = glyph.text.empty() ? std::string("\u200B") : glyph.text;
        auto& entries = code_table[glyph.face_index];
        auto [known, added] =
            known_codes.try_emplace({glyph.face_index, glyph.glyph_id, text}, entries.size() + 1);
        if (added) entries.push_back({std::move(text), glyph.glyph_id});
        const std::size_t code = known->second;
        if (code > 0xFFFF) return fail("appearance CID budget");
        glyph_codes.push_back(static_cast<std::uint16_t>(code));
    }

    const auto& faces = appearance_faces();
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> subsets;
    for (const auto& [face_index, entries] : code_table) {
        if (face_index >= faces.size()) return fail("appearance face index");
        std::set<std::uint16_t> glyphs;
        for (const GlyphMapping& m : entries) {
            if (m.glyph > 0xFFFF) return fail("appearance glyph ID");
            glyphs.insert(static_cast<std::uint16_t>(m.glyph));
        }
        auto subset = subset_truetype(faces[face_index].bytes(), glyphs);
        if (!subset) return tl::unexpected(subset.error());
        subsets.emplace_back(face_index, std::move(*subset));
    }

    std::map<std::size_t, std::string> resource_names;
    for (const auto& [face_index, program] : subsets) {
        if (face_index >= faces.size()) return fail("appearance face index");
        auto entries = code_table.find(face_index);
        if (entries == code_table.end()) return fail("appearance mapping index");
        auto resource = write_cmap(document, font_resources, program, faces[face_index].family(),
                                   entries->second);
        if (!resource) return tl::unexpected(resource.error());
        if (auto finished = finish_font(document, font_resources, *resource); !finished)
            return finished;
        resource_names[face_index] = *resource;
    }

    std::vector<std::pair<double, bool>> comb_positions;
    if (comb) {
        std::uint64_t total = 0;
        for (const AppearanceCluster& c : row.clusters) total += c.char_count;
        std::uint64_t start = 0;
        if (row.right_to_left) start = total > comb->cell_count ? 0 : comb->cell_count - total;
        for (const AppearanceCluster& c : row.clusters) {
            const double cells = static_cast<double>(c.char_count) * comb->cell_width;
            const double offset = static_cast<double>(start) * comb->cell_width +
                                  (cells - c.advance * font_size) * 0.5;
            comb_positions.emplace_back(offset, start < comb->cell_count);
            start = start > std::numeric_limits<std::uint64_t>::max() - c.char_count
                        ? std::numeric_limits<std::uint64_t>::max()
                        : start + c.char_count;
        }
    }

    // Text extractors lay an actual-text replacement out left to right over the span and
    // then reorder it as right-to-left text, reversing it. A row with right-to-left text is
    // therefore left to the ToUnicode map, which gives every cluster its exact text.
    const bool span = !has_right_to_left_text(row.text);
    if (span) {
        content += "/Span << /ActualText <FEFF";
        append_utf16_hex(content, row.text);
        content += "> >> BDC\n";
    }
    content += "BT\n";
    for (std::size_t i = 0; i < row.glyphs.size(); ++i) {
        const AppearanceGlyph& glyph = row.glyphs[i];
        double offset = glyph.x * font_size;
        if (comb) {
            if (glyph.cluster_index >= row.clusters.size()) return fail("appearance cluster index");
            if (glyph.cluster_index >= comb_positions.size()) return fail("comb cluster index");
            const auto& [cluster_x, inside] = comb_positions[glyph.cluster_index];
            if (!inside) continue;
            offset = (glyph.x - row.clusters[glyph.cluster_index].x) * font_size + cluster_x;
        }
        auto name = resource_names.find(glyph.face_index);
        if (name == resource_names.end()) return fail("appearance resource index");
        content += fmt::format("/{} {} Tf 1 0 0 1 {} {} Tm <{:04X}> Tj\n", name->second,
                               format_pdf_number(font_size), format_pdf_number(x + offset),
                               format_pdf_number(y + glyph.y * font_size), glyph_codes[i]);
    }
    content += span ? "ET\nEMC\n" : "ET\n";
    return {};
}

std::pair<double, double> row_vertical_metrics(const ShapedText& row) {
    std::set<std::size_t> used;
    for (const AppearanceGlyph& g : row.glyphs) used.insert(g.face_index);
    double ascent = 0.8, descent = -0.2;
    const auto& faces = appearance_faces();
    for (std::size_t index : used) {
        if (index >= faces.size()) continue;
        const FontMetrics metrics = read_font_metrics_of(faces[index].font.sfnt());
        const double upem = metrics.units_per_em == 0 ? 1.0 : metrics.units_per_em;
        const double a = metrics.ascent / upem, d = metrics.descent / upem;
        if (!std::isnan(a)) ascent = std::max(ascent, a);
        if (!std::isnan(d)) descent = std::min(descent, d);
    }
    return {ascent, descent};
}

}  // namespace fonts
