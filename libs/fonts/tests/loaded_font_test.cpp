#include "fonts/loaded_font.h"

#include <gtest/gtest.h>

namespace fonts {
namespace {

using cos::Object;

Object name(std::string_view n) {
    return Object::name(n);
}
Object num(double v) {
    return Object::real(v);
}
Object integer(std::int64_t v) {
    return Object::integer(v);
}
Object array(cos::Array a) {
    return Object::array(std::move(a));
}
Object dict(std::initializer_list<std::pair<std::string_view, Object>> entries) {
    cos::Dictionary d;
    for (const auto& [k, v] : entries) d.set(k, v);
    return Object::dictionary(std::move(d));
}
Object stream(std::string_view text) {
    return Object::stream(
        cos::Stream::make(cos::Dictionary{}, cos::Bytes(text.begin(), text.end())));
}

LoadedFont load(const cos::Document& doc, const Object& font) {
    return LoadedFont::from_pdf(doc, *font.as_dictionary());
}

std::string text(const LoadedFont& f, std::uint32_t code) {
    return f.to_unicode.lookup_text(code).value_or("<none>");
}

TEST(LoadedFont, DefaultFontAndEmptyDictionary) {
    const LoadedFont d = LoadedFont::new_default();
    EXPECT_EQ(d.base_font, "Helvetica");
    EXPECT_EQ(d.code_for_char.size(), 95u);
    EXPECT_NEAR(d.advance(0x41), 0.667, 0.001);  // Helvetica metrics
    EXPECT_DOUBLE_EQ(d.advance(0x100), 0.5);

    cos::Document doc;
    const LoadedFont f = load(doc, dict({}));
    EXPECT_EQ(f.base_font, "");
    EXPECT_FALSE(f.composite);
    EXPECT_EQ(f.standard_metrics, 0);
    EXPECT_EQ(text(f, 0x27), "\xE2\x80\x99");
}

TEST(LoadedFont, StandardType1Helvetica) {
    cos::Document doc;
    const LoadedFont f = load(doc, dict({{"Type", name("Font")},
                                         {"Subtype", name("Type1")},
                                         {"BaseFont", name("Helvetica")}}));
    EXPECT_EQ(f.standard_metrics, 0);
    EXPECT_EQ(f.default_width, 0);
    EXPECT_EQ(text(f, 0x27), "\xE2\x80\x99");
    EXPECT_EQ(f.code_for_char.at(U'A'), 0x41u);
    EXPECT_NEAR(f.advance(0x41), 0.667, 0.001);  // Helvetica "A"
    EXPECT_NEAR(f.advance(0x20), 0.278, 0.001);
}

TEST(LoadedFont, NamesGiveSubsetAndStyle) {
    cos::Document doc;
    const LoadedFont a = load(doc, dict({{"BaseFont", name("ABCDEF+Arial-BoldItalic")}}));
    EXPECT_TRUE(a.subset && a.bold && a.italic);
    EXPECT_EQ(a.base_font, "ABCDEF+Arial-BoldItalic");
    EXPECT_FALSE(load(doc, dict({{"BaseFont", name("ABCDE+Foo")}})).subset);
    EXPECT_FALSE(load(doc, dict({{"BaseFont", name("ABCDEF+")}})).subset);
    EXPECT_TRUE(load(doc, dict({{"BaseFont", name("Foo+Demi")}})).bold);
}

TEST(LoadedFont, EncodingDifferences) {
    cos::Document doc;
    const LoadedFont f = load(
        doc,
        dict({{"BaseFont", name("Foo")},
              {"Encoding", dict({{"BaseEncoding", name("WinAnsiEncoding")},
                                 {"Differences", array({integer(65), name("B"), name("uni0394"),
                                                        name("notaglyphname"), integer(300),
                                                        name("a"), num(1.5), name("f_f_i")})}})}}));
    EXPECT_EQ(text(f, 65), "B");
    EXPECT_EQ(text(f, 66), "\xCE\x94");
    EXPECT_EQ(text(f, 67), "<none>");
    EXPECT_EQ(text(f, 300), "a");
    EXPECT_EQ(text(f, 301), "ffi");
    EXPECT_EQ(text(f, 0x80), "\xE2\x82\xAC");
    EXPECT_EQ(f.code_for_char.at(U'B'), 65u);

    EXPECT_EQ(text(load(doc, dict({{"Encoding", name("MacExpertEncoding")}})), 0x41), "<none>");
    const LoadedFont symbol = load(
        doc, dict({{"BaseFont", name("Symbol")},
                   {"Encoding", dict({{"Differences", array({integer(1), name("alpha")})}})}}));
    EXPECT_EQ(text(symbol, 0x41), "<none>");
    EXPECT_EQ(text(symbol, 1), "\xCE\xB1");
    EXPECT_EQ(text(load(doc, dict({{"Encoding", name("MacRomanEncoding")}})), 0xDB),
              "\xE2\x82\xAC");
}

TEST(LoadedFont, CompositeWidthsAndCodeSpace) {
    cos::Document doc;
    const auto cid_font = [](Object w) {
        return array({dict({{"Subtype", name("CIDFontType2")}, {"W", std::move(w)}})});
    };
    LoadedFont f = load(
        doc,
        dict({{"Subtype", name("Type0")},
              {"Encoding", name("Identity-H")},
              {"DescendantFonts", cid_font(array({integer(1), array({integer(500), integer(600)}),
                                                  integer(10), integer(20), integer(300)}))}}));
    EXPECT_EQ(f.code_length, 2u);
    EXPECT_DOUBLE_EQ(f.advance(2), 0.6);
    EXPECT_DOUBLE_EQ(f.advance(15), 0.3);
    EXPECT_DOUBLE_EQ(f.advance(40), 1.0);

    f = load(doc, dict({{"Subtype", name("Type0")},
                        {"DescendantFonts",
                         cid_font(array({integer(1), Object::string(cos::PdfString::literal("x")),
                                         integer(3)}))}}));
    EXPECT_TRUE(f.cid_widths.empty() && f.cid_width_ranges.empty());
    f = load(doc,
             dict({{"Subtype", name("Type0")},
                   {"DescendantFonts",
                    cid_font(array({integer(4294967295), array({integer(1), integer(2)})}))}}));
    EXPECT_EQ(f.cid_widths.size(), 1u);

    f = load(doc, dict({{"Subtype", name("Type0")}}));
    EXPECT_EQ(f.default_width, 1000);
    EXPECT_DOUBLE_EQ(f.ascent, 0.9);

    // Shift-JIS text mixes one- and two-byte codes.
    f = load(doc, dict({{"Subtype", name("Type0")}, {"Encoding", name("90ms-RKSJ-H")}}));
    ASSERT_EQ(f.codespace.kind, Codespace::Kind::Ranges);
    EXPECT_EQ(f.codespace.ranges.front().length, 1u);
    EXPECT_EQ(f.code_length, 2u);

    const auto cmap =
        doc.add_object(stream("2 begincodespacerange <00> <80> <8140> <9FFC> endcodespacerange "
                              "1 begincidrange <8140> <817E> 633 endcidrange"));
    f = load(doc, dict({{"Subtype", name("Type0")}, {"Encoding", Object::reference(cmap)}}));
    EXPECT_EQ(f.codespace.ranges.size(), 2u);
    EXPECT_EQ(f.cid_for_code(0x8141), 634u);
    EXPECT_EQ(f.cid_for_code(0x20), 0u);
}

TEST(LoadedFont, Type3AndDescriptorMetrics) {
    cos::Document doc;
    auto t3 = [&](Object bbox, std::optional<Object> descriptor, double scale) {
        cos::Dictionary d;
        d.set("Subtype", name("Type3"));
        d.set("FontMatrix",
              array({num(scale), integer(0), integer(0), num(scale), integer(0), integer(0)}));
        d.set("FontBBox", std::move(bbox));
        if (descriptor) d.set("FontDescriptor", *descriptor);
        return LoadedFont::from_pdf(doc, d);
    };
    LoadedFont f =
        t3(array({integer(0), integer(-20), integer(80), integer(90)}), std::nullopt, 0.01);
    EXPECT_DOUBLE_EQ(f.glyph_scale, 0.01);
    EXPECT_NEAR(f.ascent, 0.9, 1e-9);
    EXPECT_NEAR(f.descent, -0.2, 1e-9);
    f = t3(array({integer(0), integer(-5), integer(80), integer(30)}), std::nullopt, 0.01);
    EXPECT_NEAR(f.ascent, 0.5, 1e-9);
    EXPECT_NEAR(f.descent, -0.1, 1e-9);
    const Object box = array({integer(0), integer(-200), integer(1000), integer(800)});
    f = t3(box, dict({{"Flags", integer(0)}}), 0.001);
    EXPECT_NEAR(f.ascent, 0.8, 1e-9);
    EXPECT_NEAR(f.descent, -0.2, 1e-9);
    f = t3(box, dict({{"Ascent", integer(700)}}), 0.001);
    EXPECT_NEAR(f.ascent, 0.7, 1e-9);

    struct Case {
        const char* key;
        double value;
        double ascent, descent;
        bool bold, italic;
    };
    const Case cases[] = {{"Ascent", 2000, 1.5, -0.25, false, false},
                          {"Ascent", 250, 0.9, -0.25, false, false},
                          {"Descent", -800, 0.9, -0.6, false, false},
                          {"Descent", -30, 0.9, -0.25, false, false},
                          {"Flags", 262144, 0.9, -0.25, true, false},
                          {"ItalicAngle", -12, 0.9, -0.25, false, true},
                          {"FontWeight", 600, 0.9, -0.25, true, false},
                          {"FontWeight", 599, 0.9, -0.25, false, false}};
    for (const Case& c : cases) {
        const LoadedFont g = load(doc, dict({{"BaseFont", name("Foo")},
                                             {"FontDescriptor", dict({{c.key, num(c.value)}})}}));
        EXPECT_NEAR(g.ascent, c.ascent, 1e-9) << c.key << c.value;
        EXPECT_NEAR(g.descent, c.descent, 1e-9) << c.key << c.value;
        EXPECT_EQ(g.bold, c.bold) << c.key << c.value;
        EXPECT_EQ(g.italic, c.italic) << c.key << c.value;
    }
}

TEST(LoadedFont, ToUnicodeAndCodeForChar) {
    cos::Document doc;
    const auto tu =
        doc.add_object(stream("beginbfchar <01> <0041> <02> <0041> <03> <0042> endbfchar"));
    const LoadedFont f =
        load(doc, dict({{"BaseFont", name("ABCDEF+Foo")},
                        {"FirstChar", integer(1)},
                        {"Widths", array({integer(500), integer(500), integer(0)})},
                        {"ToUnicode", Object::reference(tu)}}));
    EXPECT_EQ(f.code_for_char.at(U'A'), 1u);
    EXPECT_EQ(f.code_for_char.count(U'B'), 0u);  // zero width in a subset font
}

TEST(LoadedFont, LegacyDevanagariNames) {
    cos::Document doc;
    const auto devanagari = doc.add_object(stream("beginbfchar <66> <093F> endbfchar"));
    const auto latin = doc.add_object(stream("beginbfchar <66> <0041> endbfchar"));
    const auto range = doc.add_object(stream("beginbfrange <01> <05> <0915> endbfrange"));
    const auto below = doc.add_object(stream("beginbfrange <01> <05> <08FE> endbfrange"));
    const auto tamil = doc.add_object(stream("beginbfchar <01> <0B95> endbfchar"));
    const auto sinhala = doc.add_object(stream("beginbfchar <01> <0D80> endbfchar"));
    struct Case {
        const char* name;
        cos::ObjectId map;
        bool legacy;
    };
    const Case cases[] = {
        {"Xkruti-Regular", devanagari, true}, {"ABCDEF+XKRUTI-Regular", devanagari, true},
        {"Xkruti-Regular", latin, false},     {"dv-abc", devanagari, true},
        {"APS-xyz", devanagari, true},        {"ABCDEF+DV-abc", devanagari, true},
        {"XY+DV-abc", devanagari, false},     {"xyzdv-abc", devanagari, false},
        {"abcdef+kruti", devanagari, true},   {"walkman-abc", range, true},
        {"walkman-abc", below, false},        {"PlainSans", devanagari, false},
        {"shivaji-abc", tamil, true},         {"shivaji-abc", sinhala, false}};
    for (const Case& c : cases)
        EXPECT_EQ(
            load(doc, dict({{"BaseFont", name(c.name)}, {"ToUnicode", Object::reference(c.map)}}))
                .legacy_devanagari,
            c.legacy)
            << c.name;
    EXPECT_FALSE(
        load(doc, dict({{"BaseFont", name("Xkruti")}, {"Encoding", name("WinAnsiEncoding")}}))
            .legacy_devanagari);
}

}  // namespace
}  // namespace fonts
