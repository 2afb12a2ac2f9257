#include "fonts/subset_truetype.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>

#include "font_fixtures.h"
#include "fonts/opentype.h"

namespace fonts {
namespace {

using testing::error_of;

using Bytes = std::vector<std::uint8_t>;

bool freetype_loads(const Bytes& file, std::uint32_t glyph) {
    FT_Library lib = nullptr;
    FT_Init_FreeType(&lib);
    FT_Face face = nullptr;
    bool ok = FT_New_Memory_Face(lib, file.data(), FT_Long(file.size()), 0, &face) == 0;
    if (ok)
        ok = FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE) == 0 && face->glyph->outline.n_points > 0;
    if (face) FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return ok;
}

std::uint16_t glyph_of(const Bytes& font, char32_t c) {
    auto f = OpenFont::open(font);
    return static_cast<std::uint16_t>(f->glyph_for(c).value_or(0));
}

class SubsetTest : public fonts::testing::LatinFontTest {};

TEST_F(SubsetTest, KeepsNumberingAndCompositeClosure) {
    const std::uint16_t aacute = glyph_of(latin, 0x00C1);
    const std::uint16_t a = glyph_of(latin, U'A');
    const std::uint16_t z = glyph_of(latin, U'z');
    auto tables = read_table_directory(latin);
    auto sub = subset_truetype(latin, {aacute});
    ASSERT_TRUE(sub) << sub.error();
    auto out = read_table_directory(*sub);
    ASSERT_TRUE(out);
    const auto count = validate_truetype(latin).value();
    EXPECT_EQ(out->at(table_tag("loca")).size(), 4u * (count + 1));
    for (const char* tag : {"maxp", "hhea", "hmtx", "cmap", "OS/2"}) {
        EXPECT_EQ(out->at(table_tag(tag)), tables->at(table_tag(tag))) << tag;
    }
    EXPECT_EQ(out->at(table_tag("head"))[51], 1);
    EXPECT_FALSE(out->count(table_tag("GSUB")));
    EXPECT_FALSE(out->count(table_tag("GPOS")));
    EXPECT_EQ(glyph_data(*out, aacute).value(), glyph_data(*tables, aacute).value());
    // The composite's base letter comes along; unrelated glyphs are emptied.
    EXPECT_FALSE(glyph_data(*out, a)->empty());
    EXPECT_TRUE(glyph_data(*out, z)->empty());
    EXPECT_FALSE(glyph_data(*out, 0)->empty());
    EXPECT_TRUE(freetype_loads(*sub, aacute));
    EXPECT_EQ(table_checksum(*sub), 0xB1B0AFBAu);
    const auto& loca = out->at(table_tag("loca"));
    for (std::size_t i = 0; i < loca.size(); i += 4) ASSERT_EQ(loca[i + 3] % 2, 0) << i;
}

TEST_F(SubsetTest, Refusals) {
    const auto count = validate_truetype(latin).value();
    EXPECT_EQ(error_of(subset_truetype(latin, {count})), "glyph outside font");
    Bytes restricted = latin;
    fonts::testing::set_u16(restricted, fonts::testing::table_offset(latin, "OS/2") + 8, 0x0100);
    EXPECT_EQ(error_of(subset_truetype(restricted, {})), "font embedding restrictions");
}

TEST_F(SubsetTest, CompositeBudgetAndTruncation) {
    auto tables = read_table_directory(latin).value();
    const std::uint16_t a = glyph_of(latin, U'A');
    auto composite = [&](std::size_t components, std::size_t cut) {
        Bytes g = {0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
        for (std::size_t i = 0; i < components; ++i) {
            const std::uint16_t flags = i + 1 < components ? 0x0020 : 0;
            g.insert(g.end(), {std::uint8_t(flags >> 8), std::uint8_t(flags), std::uint8_t(a >> 8),
                               std::uint8_t(a), 0, 0});
        }
        g.resize(g.size() - cut);
        // Glyph 1 becomes the composite: rebuild glyf and a long loca around it.
        FontTables t = tables;
        const auto count = validate_truetype(latin).value();
        Bytes glyf, loca;
        auto put = [&loca](std::size_t v) {
            for (int s = 24; s >= 0; s -= 8) loca.push_back(std::uint8_t(v >> s));
        };
        for (std::uint16_t i = 0; i < count; ++i) {
            put(glyf.size());
            Bytes bytes = i == 1 ? g : glyph_data(tables, i).value();
            glyf.insert(glyf.end(), bytes.begin(), bytes.end());
            if (glyf.size() % 2) glyf.push_back(0);
        }
        put(glyf.size());
        t[table_tag("glyf")] = glyf;
        t[table_tag("loca")] = loca;
        t[table_tag("head")][51] = 1;
        return write_font_file(t).value();
    };
    auto ok = subset_truetype(composite(1024, 0), {1});
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_FALSE(glyph_data(read_table_directory(*ok).value(), a)->empty());
    EXPECT_EQ(error_of(subset_truetype(composite(1025, 0), {1})), "composite budget");
    EXPECT_EQ(error_of(subset_truetype(composite(2, 2), {1})), "truncated composite");
}

TEST_F(SubsetTest, ArabicFontKeepsContextualTables) {
    const Bytes arabic = fonts::testing::read_font("NotoSansArabic-Regular.ttf");
    if (arabic.empty()) GTEST_SKIP();
    const std::uint16_t alef = glyph_of(arabic, 0x0627);
    auto sub = subset_truetype(arabic, {alef});
    ASSERT_TRUE(sub) << sub.error();
    auto out = read_table_directory(*sub).value();
    auto src = read_table_directory(arabic).value();
    EXPECT_EQ(out.at(table_tag("GSUB")), src.at(table_tag("GSUB")));
    EXPECT_EQ(out.at(table_tag("GDEF")), src.at(table_tag("GDEF")));
    EXPECT_FALSE(out.count(table_tag("GPOS")));
    EXPECT_TRUE(freetype_loads(*sub, alef));
}

TEST_F(SubsetTest, GlyphsForSimpleEncodings) {
    const Bytes euro = {0x80};
    EXPECT_EQ(glyphs_for_simple_encoding(latin, "WinAnsiEncoding", euro).value(),
              std::vector<std::uint16_t>{glyph_of(latin, 0x20AC)});
    EXPECT_EQ(glyphs_for_simple_encoding(latin, "MacRomanEncoding", Bytes{0xDB}).value(),
              std::vector<std::uint16_t>{glyph_of(latin, 0x20AC)});
    EXPECT_EQ(glyphs_for_simple_encoding(latin, "StandardEncoding", Bytes{0x27}).value(),
              std::vector<std::uint16_t>{glyph_of(latin, 0x2019)});
    EXPECT_EQ(error_of(glyphs_for_simple_encoding(latin, "WinAnsiEncoding", Bytes{0x81})),
              "undefined simple code");
    EXPECT_EQ(error_of(glyphs_for_simple_encoding(latin, "PDFDocEncoding", Bytes{})),
              "unusual simple encoding");
    EXPECT_TRUE(glyphs_for_simple_encoding(latin, "WinAnsiEncoding", Bytes{})->empty());
    EXPECT_EQ(error_of(glyphs_for_simple_encoding(Bytes{1, 2, 3}, "WinAnsiEncoding", Bytes{})),
              "font parse");
}

}  // namespace
}  // namespace fonts
