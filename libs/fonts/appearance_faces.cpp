#include "fonts/appearance_faces.h"

#include "fonts/embed.h"
#include "fonts/truetype_tables.h"

namespace fonts {

namespace {

// Families whose CJK programs are far too large to subset for a form field and whose
// licences we do not ship them under; the Japanese catalogue faces serve instead.
constexpr std::string_view kRefusedFamilyPrefixes[] = {"sourcehan", "sourcesans", "sourceserif",
                                                       "notosanscjk", "notoserifcjk"};

bool has_script(const FontFace& face, std::string_view tag) {
    for (const std::string& s : face.scripts) {
        if (s == tag) return true;
    }
    return false;
}

}  // namespace

std::optional<AppearanceFace> approve_face(const FontFace& face) {
    const std::string key = normalize_family_name(face.family);
    for (std::string_view prefix : kRefusedFamilyPrefixes) {
        if (key.starts_with(prefix)) return std::nullopt;
    }
    const auto bytes = face.file();
    if (!validate_font_for_embedding(bytes)) return std::nullopt;
    if (!validate_truetype(bytes)) return std::nullopt;
    auto opened = OpenFont::open(bytes);
    if (!opened) return std::nullopt;
    return AppearanceFace{&face, std::move(*opened)};
}

const std::vector<AppearanceFace>& appearance_faces() {
    static const std::vector<AppearanceFace> faces = [] {
        std::vector<AppearanceFace> out;
        auto consider = [&out](const FontFace& face) {
            if (auto approved = approve_face(face)) out.push_back(std::move(*approved));
        };
        for (const FontFace& face : builtin_faces()) consider(face);
        for (const FontFace& face : installed_faces()) consider(face);
        consider(signature_sans_face());
        return out;
    }();
    return faces;
}

bool face_supports_char(std::string_view script, char32_t ch, const AppearanceFace& face) {
    const FontFace& source = *face.source;
    if (!has_script(source, script)) return false;
    if (script == "Latn" &&
        (has_script(source, "Jpan") || has_script(source, "Hans") || has_script(source, "Hant"))) {
        return false;
    }
    if (ch == 0x200C || ch == 0x200D) return true;
    const auto cmap = face.font.sfnt().table("cmap");
    if (!cmap || cmap->size() < 4) return false;
    return face.font.glyph_for(ch).has_value();
}

std::optional<std::string> english_name_string(const OpenFont& font, std::uint16_t name_id) {
    return name_string(font, name_id);
}

cos::Object full_font_program_stream(cos::Document& document, std::span<const std::uint8_t> program,
                                     bool opentype) {
    return add_font_file_stream(program, opentype, document);
}

}  // namespace fonts
