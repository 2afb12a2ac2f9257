#include "fonts/doc_font_reuse.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"
#include "fonts/doc_font_shaping.h"
#include "fonts/opentype.h"
#include "fonts/truetype_tables.h"

namespace fonts {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A simple TrueType font dictionary whose descriptor holds `program` under `key`.
cos::Dictionary simple_font(cos::Document& doc, const Bytes& program,
                            const char* key = "FontFile2") {
    const auto stream =
        doc.add_object(cos::Object::stream(cos::Stream::make(cos::Dictionary(), program)));
    cos::Dictionary descriptor;
    descriptor.set("Type", cos::Object::name("FontDescriptor"));
    descriptor.set(key, cos::Object::reference(stream));
    const auto descriptor_id = doc.add_object(std::move(descriptor));
    cos::Dictionary font;
    font.set("Type", cos::Object::name("Font"));
    font.set("Subtype", cos::Object::name("TrueType"));
    font.set("BaseFont", cos::Object::name("ABCDEF+Subset"));
    font.set("Encoding", cos::Object::name("WinAnsiEncoding"));
    font.set("FontDescriptor", cos::Object::reference(descriptor_id));
    return font;
}

// The font with its character map replaced by a Macintosh (1,0) table keyed by WinAnsi codes.
Bytes with_code_keyed_cmap(const Bytes& source) {
    auto tables = read_table_directory(source).value();
    auto font = OpenFont::open(source);
    Bytes cmap = {0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 12, 0, 0, 1, 6, 0, 0};
    for (int code = 0; code < 256; ++code) {
        const auto glyph =
            code >= 0x20 && code <= 0x7E ? font->glyph_for(char32_t(code)).value_or(0) : 0;
        cmap.push_back(static_cast<std::uint8_t>(glyph < 256 ? glyph : 0));
    }
    tables[table_tag("cmap")] = cmap;
    return write_font_file(tables).value();
}

class DocFontReuseTest : public fonts::testing::LatinFontTest {};

TEST_F(DocFontReuseTest, UnicodeProgramIsReturnedUnchanged) {
    cos::Document doc;
    const auto font = simple_font(doc, latin);
    EXPECT_EQ(load_document_font(doc, font), latin);
}

TEST_F(DocFontReuseTest, CodeKeyedProgramGainsUnicodeMap) {
    const Bytes subset = with_code_keyed_cmap(latin);
    cos::Document doc;
    const auto font = simple_font(doc, subset);
    auto rebuilt = load_document_font(doc, font);
    ASSERT_TRUE(rebuilt);
    EXPECT_NE(*rebuilt, subset);
    EXPECT_EQ(rebuilt->size() % 4, 0u);
    EXPECT_EQ(table_checksum(*rebuilt), 0xB1B0AFBAu);
    auto opened = OpenFont::open(*rebuilt);
    ASSERT_TRUE(opened);
    auto reference = OpenFont::open(latin);
    for (char32_t c : {U'A', U'z', U' ', U'~'}) {
        const auto expected = reference->glyph_for(c);
        if (expected && *expected < 256) {
            EXPECT_EQ(opened->glyph_for(c), expected) << char(c);
        }
    }
    // Codes the program's own map leaves out stay unmapped.
    EXPECT_FALSE(opened->glyph_for(0x00E9));
    EXPECT_TRUE(shape_row(*rebuilt, "Az"));
}

TEST_F(DocFontReuseTest, UnusablePrograms) {
    cos::Document doc;
    EXPECT_FALSE(load_document_font(doc, simple_font(doc, latin, "FontFile")));
    EXPECT_FALSE(load_document_font(doc, simple_font(doc, Bytes(17u << 20, 0))));
    EXPECT_FALSE(load_document_font(doc, simple_font(doc, Bytes{1, 2, 3})));
    EXPECT_FALSE(load_document_font(doc, cos::Dictionary()));
    EXPECT_FALSE(resolve_dictionary(doc, nullptr));
}

TEST_F(DocFontReuseTest, CompositeFontUsesItsDescendant) {
    cos::Document doc;
    cos::Dictionary descendant = simple_font(doc, latin);
    const auto descendant_id = doc.add_object(std::move(descendant));
    cos::Dictionary type0;
    type0.set("Subtype", cos::Object::name("Type0"));
    type0.set("DescendantFonts", cos::Object::array({cos::Object::reference(descendant_id)}));
    EXPECT_EQ(load_document_font(doc, type0), latin);
}

TEST_F(DocFontReuseTest, ShapingRows) {
    auto latin_row = shape_row(latin, "fia");
    ASSERT_TRUE(latin_row) << latin_row.error();
    ASSERT_FALSE(latin_row->glyphs.empty());
    EXPECT_GT(latin_row->advance, 0.5);
    EXPECT_TRUE(shape_row(Bytes{1, 2}, "")->glyphs.empty());
    EXPECT_EQ(shape_row(latin, "a\nb").error(), "shape one bounded text row at a time");
    EXPECT_EQ(shape_row(latin, std::string(262145, 'a')).error(),
              "shape one bounded text row at a time");
    EXPECT_EQ(shape_row(latin, std::string(262144, 'a')).error(),
              "shaped row exceeds its geometry budget");
    EXPECT_FALSE(shape_row(Bytes{1, 2, 3}, "a"));
    EXPECT_EQ(shape_row(latin, "\u0E01").error(),
              "the full font lacks a required contextual glyph; choose the complete source face");

    Bytes no_gsub = latin;
    fonts::testing::rename_table(no_gsub, "GSUB", "XSUB");
    EXPECT_EQ(shape_row(no_gsub, "\u0645\u0631").error(),
              "the source subset has no contextual substitution tables; select its full font");
    auto hebrew = shape_row(no_gsub, "\u05E9\u05DC\u05D5\u05DD");
    ASSERT_TRUE(hebrew) << hebrew.error();
    // Right to left: the last letter is drawn first.
    EXPECT_EQ(hebrew->glyphs.front().text, "\u05DD");
}

TEST_F(DocFontReuseTest, MixedRowKeepsRunsInVisualOrder) {
    const Bytes amiri = fonts::testing::read_font("Amiri-Regular.ttf");
    if (amiri.empty()) GTEST_SKIP();
    auto row = shape_row(amiri, "abc \u0645\u0631\u062D");
    ASSERT_TRUE(row) << row.error();
    ASSERT_GE(row->glyphs.size(), 6u);
    EXPECT_EQ(row->glyphs[0].text, "a");
    EXPECT_EQ(row->glyphs[1].text, "b");
    for (std::size_t i = 1; i < row->glyphs.size(); ++i)
        EXPECT_GE(row->glyphs[i].x, row->glyphs[0].x);
}

TEST(DocFontShaping, ComplexShapingNeeded) {
    struct Case {
        const char* text;
        bool needed;
    } cases[] = {{"e\u0301", true}, {"\u200D", true}, {"plain", false}, {"\u03A9\u0416", false},
                 {"\u05D0", true},  {"\u17A0", true}, {"\u2067", true}, {"", false}};
    for (const auto& c : cases) EXPECT_EQ(needs_complex_shaping(c.text), c.needed) << c.text;
}

}  // namespace
}  // namespace fonts
