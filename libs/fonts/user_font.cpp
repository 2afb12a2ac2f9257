#include "fonts/user_font.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>

#include "fonts/face.h"
#include "fonts/opentype.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

constexpr std::array<std::string_view, 5> kExcludedFamilyPrefixes = {
    "sourcehan", "sourcesans", "sourceserif", "notosanscjk", "notoserifcjk"};
constexpr std::array<std::string_view, 6> kLicenceMarkers = {
    "SIL OPEN FONT",       "SIL Open Font",  "Apache License",
    "Ubuntu Font Licence", "Bitstream Vera", "MIT License"};

std::string joined_names(const OpenFont& font, std::uint16_t id) {
    std::string out;
    for (const NameRecord& r : font.name_records())
        if (r.name_id == id && r.text) out += *r.text;
    return out;
}

}  // namespace

tl::expected<FontNames, std::string> font_family_name(std::span<const std::uint8_t> file) {
    if (auto screened = validate_font_for_embedding(file); !screened)
        return tl::unexpected(screened.error());
    auto font = OpenFont::open(file);
    auto family = font ? name_string(*font, 1) : std::nullopt;
    if (!family) return tl::unexpected(std::string("the font has no family name"));
    auto postscript = name_string(*font, 6);
    if (!postscript) {
        postscript = *family;
        postscript->erase(std::remove(postscript->begin(), postscript->end(), ' '),
                          postscript->end());
    }
    return FontNames{*family, *postscript};
}

tl::expected<void, std::string> check_font_file(std::span<const std::uint8_t> file) {
    auto names = font_family_name(file);
    if (!names) return tl::unexpected(names.error());
    const std::string key = normalize_family_name(names->family);
    for (std::string_view prefix : kExcludedFamilyPrefixes)
        if (key.rfind(prefix, 0) == 0)
            return tl::unexpected(
                std::string("this font family is excluded by the project's asset policy"));
    for (const FontFace& face : installed_faces()) {
        const auto other = face.file();
        if (other.size() == file.size() && std::equal(other.begin(), other.end(), file.begin()))
            return {};
    }
    auto font = OpenFont::open(file);
    if (!font)
        return tl::unexpected(
            std::string("select a standalone TrueType/OpenType font (not a font collection)"));
    if (ascii_lower(joined_names(*font, 0) + joined_names(*font, 8)).find("adobe") !=
        std::string::npos)
        return tl::unexpected(
            std::string("Adobe-authored font assets are excluded by the project's asset policy"));
    const std::string licence = joined_names(*font, 13);
    for (std::string_view marker : kLicenceMarkers)
        if (licence.find(marker) != std::string::npos) return {};
    return tl::unexpected(
        std::string("select an openly licensed font whose name table declares its licence (OFL, "
                    "Apache, Ubuntu, Bitstream Vera or MIT)"));
}

bool font_covers_text(std::span<const std::uint8_t> file, std::string_view text) {
    auto font = OpenFont::open(file);
    if (!font) return false;
    const auto cps = decode_utf8(text);
    if (!cps) return false;
    bool checked_cmap = false;
    for (char32_t cp : *cps) {
        if (cp == U'\n' || cp == U'\r') continue;
        if (!checked_cmap) {
            if (!font->has_unicode_cmap()) return false;
            checked_cmap = true;
        }
        if (!font->glyph_for(cp)) return false;
    }
    return true;
}

tl::expected<std::string, std::string> embed_font_file(cos::Document& document,
                                                       cos::Dictionary& font_resources,
                                                       std::span<const std::uint8_t> file,
                                                       std::string_view family) {
    if (auto screened = validate_font_for_embedding(file); !screened)
        return tl::unexpected(screened.error());
    auto font = OpenFont::open(file);
    std::vector<GlyphMapping> mappings;
    font->for_each_mapping([&](char32_t cp, std::uint32_t glyph) {
        if (glyph == 0 || !is_scalar_value(cp)) return true;
        std::string text;
        append_utf8(text, cp);
        mappings.push_back({std::move(text), glyph});
        // write_cmap refuses longer lists; no need to build them.
        return mappings.size() <= kMaxGlyphMappings;
    });
    return write_cmap(document, font_resources, file, family, mappings);
}

std::string sha256_hex(std::span<const std::uint8_t> bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back("0123456789abcdef"[digest[i] >> 4]);
        out.push_back("0123456789abcdef"[digest[i] & 15]);
    }
    return out;
}

}  // namespace fonts
