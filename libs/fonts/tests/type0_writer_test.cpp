#include <gtest/gtest.h>

#include <string>

#include "font_fixtures.h"
#include "fonts/embed.h"
#include "fonts/loaded_font.h"

namespace fonts {
namespace {

using cos::Object;

std::string stream_text(const cos::Document& doc, const Object& ref) {
    auto obj = doc.get_object(ref.as_reference()->number);
    const auto data = obj->as_stream()->bytes.data();
    return std::string(data.begin(), data.end());
}

cos::Dictionary dict_of(const cos::Document& doc, const Object& ref) {
    return *doc.get_object(ref.as_reference()->number)->as_dictionary();
}

class Type0Writer : public ::testing::Test {
  protected:
    std::vector<std::uint8_t> sans = testing::read_font("LiberationSans-Regular.ttf");
};

TEST_F(Type0Writer, ScreensFontPrograms) {
    ASSERT_FALSE(sans.empty());
    EXPECT_TRUE(validate_font_for_embedding(sans));

    auto variable = sans;
    testing::rename_table(variable, "post", "fvar");
    EXPECT_EQ(validate_font_for_embedding(variable).error(),
              "select a static instance of this variable font before embedding");

    auto collection = sans;
    collection[0] = 't', collection[1] = 't', collection[2] = 'c', collection[3] = 'f';
    EXPECT_EQ(validate_font_for_embedding(collection).error(),
              "select a standalone TrueType/OpenType font (not a font collection)");

    auto no_outlines = sans;
    testing::rename_table(no_outlines, "glyf", "xxxx");
    EXPECT_EQ(validate_font_for_embedding(no_outlines).error(),
              "the selected font has no usable TrueType/CFF outlines and metrics");

    const std::size_t os2 = testing::table_offset(sans, "OS/2");
    auto editable = sans;
    testing::set_u16(editable, os2 + 8, 0x0008);
    EXPECT_TRUE(validate_font_for_embedding(editable));
    auto preview = sans;
    testing::set_u16(preview, os2 + 8, 0x0004);
    EXPECT_EQ(validate_font_for_embedding(preview).error(),
              "this font's embedding permissions prohibit editable outline embedding");

    std::vector<std::uint8_t> huge(kMaxEmbeddedFontBytes + 1);
    EXPECT_EQ(validate_font_for_embedding(huge).error(), "the selected font exceeds 16 MiB");
}

TEST_F(Type0Writer, WritesCompositeFontWithBlocksAndNames) {
    cos::Document doc;
    cos::Dictionary resources;
    resources.set("OVFull0", Object::null());
    resources.set("OVFull2", Object::null());
    std::vector<GlyphMapping> mappings;
    for (int i = 0; i < 101; ++i) mappings.push_back({"A", 36});
    mappings[0].text = "\xF0\x9F\x98\x80";  // U+1F600
    auto name = write_cmap(doc, resources, sans, "Noto Sans JP", mappings);
    ASSERT_TRUE(name) << name.error();
    EXPECT_EQ(*name, "OVFull1");

    const cos::Dictionary type0 = dict_of(doc, *resources.get("OVFull1"));
    EXPECT_EQ(type0.get_name("Subtype"), "Type0");
    EXPECT_EQ(type0.get_name("BaseFont"), "NotoSansJP");
    EXPECT_EQ(type0.get_name("Encoding"), "Identity-H");
    const std::string to_unicode = stream_text(doc, *type0.get("ToUnicode"));
    EXPECT_NE(to_unicode.find("/CMapName /OVUnicode def\n/CMapType 2 def\n"), std::string::npos);
    EXPECT_NE(to_unicode.find("100 beginbfchar\n<0001> <D83DDE00>\n<0002> <0041>\n"),
              std::string::npos);
    EXPECT_NE(to_unicode.find("1 beginbfchar\n<0065> <0041>\nendbfchar\nendcmap\n"),
              std::string::npos);

    const cos::Dictionary cid = dict_of(doc, type0.get("DescendantFonts")->as_array()->at(0));
    EXPECT_EQ(cid.get_name("Subtype"), "CIDFontType2");
    const auto& w = *cid.get("W")->as_array();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].as_array()->size(), 101u);
    EXPECT_NEAR(*w[1].as_array()->at(0).as_number(), 666.99, 0.5);  // Liberation Sans "A"
    const std::string gid_map = stream_text(doc, *cid.get("CIDToGIDMap"));
    ASSERT_EQ(gid_map.size(), 2u + 2 * 101);
    EXPECT_EQ(gid_map.substr(0, 4), std::string("\0\0\0\x24", 4));

    const cos::Dictionary descriptor = dict_of(doc, *cid.get("FontDescriptor"));
    EXPECT_EQ(descriptor.get("FontFamily")->as_string()->view(), "Noto Sans JP");
    EXPECT_EQ(descriptor.get_integer("Flags"), 4);
    const Object font_file = *descriptor.get("FontFile2");

    // The same program again reuses the whole-font stream.
    auto second = write_cmap(doc, resources, sans, "Noto Sans JP", {});
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, "OVFull3");
    const cos::Dictionary type0b = dict_of(doc, *resources.get("OVFull3"));
    const cos::Dictionary cidb = dict_of(doc, type0b.get("DescendantFonts")->as_array()->at(0));
    EXPECT_EQ(*dict_of(doc, *cidb.get("FontDescriptor")).get("FontFile2"), font_file);
    EXPECT_EQ(stream_text(doc, *cidb.get("CIDToGIDMap")), std::string("\0\0", 2));
    EXPECT_EQ(cidb.get("W")->as_array()->at(1).as_array()->size(), 0u);
}

TEST_F(Type0Writer, RefusesBadMappingsWithoutChangingTheDocument) {
    struct Case {
        std::vector<GlyphMapping> mappings;
        const char* family;
        const char* error;
    };
    const Case cases[] = {
        {{{"A", 0}}, "Sans", "font contains an unavailable shaped glyph"},
        {{{"A", 70000}}, "Sans", "font glyph limit"},
        {{{"A", 100000}}, "Sans", "font glyph limit"},
        {{{std::string(4097, 'a'), 36}}, "Sans", "shaped font mapping exceeds its budget"},
        {{{"A", 36}}, "\xC3\x9C\xC3\x9C", "the font family name is invalid"},
    };
    for (const Case& c : cases) {
        cos::Document doc;
        cos::Dictionary resources;
        const auto before = doc.object_numbers().size();
        auto got = write_cmap(doc, resources, sans, c.family, c.mappings);
        ASSERT_FALSE(got) << c.error;
        EXPECT_EQ(got.error(), c.error);
        EXPECT_EQ(doc.object_numbers().size(), before);
        EXPECT_TRUE(resources.empty());
    }
}

}  // namespace
}  // namespace fonts

namespace fonts {
namespace {

// What the writer embeds reads back as extractable text with the same widths.
TEST(Type0RoundTrip, WrittenFontReadsBack) {
    const auto sans = testing::read_font("LiberationSans-Regular.ttf");
    cos::Document doc;
    cos::Dictionary resources;
    auto name = write_cmap(doc, resources, sans, "Liberation Sans",
                           {{"A", 36}, {"fi", 36}, {"\xF0\x9F\x98\x80", 37}});
    ASSERT_TRUE(name);
    const auto type0 = doc.get_object(resources.get(*name)->as_reference()->number);
    const LoadedFont font = LoadedFont::from_pdf(doc, *type0->as_dictionary());
    EXPECT_TRUE(font.composite);
    EXPECT_EQ(font.code_length, 2u);
    EXPECT_EQ(font.base_font, "LiberationSans");
    EXPECT_EQ(font.to_unicode.lookup_text(1), "A");
    EXPECT_EQ(font.to_unicode.lookup_text(2), "fi");
    EXPECT_EQ(font.to_unicode.lookup_text(3), "\xF0\x9F\x98\x80");
    EXPECT_EQ(font.code_for_char.at(U'A'), 1u);
    EXPECT_EQ(font.code_for_char.at(U'\U0001F600'), 3u);
    EXPECT_NEAR(font.advance(1), 0.667, 0.001);
}

}  // namespace
}  // namespace fonts

namespace fonts {
namespace {

TEST(Type0Cff, WritesGlyphCMapAndWidthsByGlyph) {
    const auto cff = testing::minimal_cff_font();
    ASSERT_TRUE(validate_font_for_embedding(cff)) << validate_font_for_embedding(cff).error();
    cos::Document doc;
    cos::Dictionary resources;
    auto outside = cff;
    outside[testing::table_offset(outside, "maxp") + 5] = 1;  // one glyph only: "A" maps past it
    EXPECT_EQ(validate_font_for_embedding(outside).error(),
              "the selected font maps Unicode to a glyph outside its program");
    auto no_units = cff;
    testing::set_u16(no_units, testing::table_offset(no_units, "head") + 18, 0);
    EXPECT_EQ(validate_font_for_embedding(no_units).error(),
              "the selected font has no Unicode mapping or valid units per em");
    auto bad_cff = cff;
    bad_cff[testing::table_offset(bad_cff, "CFF ")] = 2;
    EXPECT_EQ(validate_font_for_embedding(bad_cff).error(),
              "the selected font has no usable TrueType/CFF outlines and metrics");

    auto name = write_cmap(doc, resources, cff, "Tiny", {{"A", 1}, {"B", 1}});
    ASSERT_TRUE(name) << name.error();
    const cos::Dictionary type0 = dict_of(doc, *resources.get(*name));
    const std::string glyphs = stream_text(doc, *type0.get("Encoding"));
    EXPECT_NE(glyphs.find("/CMapName /OVGlyphs def\n/CMapType 1 def\n"), std::string::npos);
    EXPECT_NE(glyphs.find("2 begincidchar\n<0001> 1\n<0002> 1\nendcidchar\n"), std::string::npos);
    const cos::Dictionary cid = dict_of(doc, type0.get("DescendantFonts")->as_array()->at(0));
    EXPECT_EQ(cid.get_name("Subtype"), "CIDFontType0");
    EXPECT_FALSE(cid.contains_key("CIDToGIDMap"));
    const auto& w = *cid.get("W")->as_array();
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].as_integer(), 1);
    EXPECT_DOUBLE_EQ(*w[1].as_array()->at(0).as_number(), 600);
    const cos::Dictionary descriptor = dict_of(doc, *cid.get("FontDescriptor"));
    EXPECT_DOUBLE_EQ(*descriptor.get("CapHeight")->as_number(), 800);  // no cap height: the ascent
    const auto file = doc.get_object(descriptor.get("FontFile3")->as_reference()->number);
    EXPECT_EQ(file->as_stream()->dict.get_name("Subtype"), "OpenType");
    EXPECT_EQ(file->as_stream()->dict.get_integer("Length1"),
              static_cast<std::int64_t>(cff.size()));
}

}  // namespace
}  // namespace fonts
