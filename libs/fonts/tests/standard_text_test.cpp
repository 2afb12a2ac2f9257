#include "fonts/standard_text.h"

#include <gtest/gtest.h>

#include "fonts/standard_names.h"
#include "fonts/standard_tables.h"

namespace fonts {
namespace {

TEST(StandardText, WinAnsiCodes) {
    struct Case {
        char32_t ch;
        std::optional<std::uint8_t> code;
    } cases[] = {{0x7F, std::nullopt},   {U'\t', std::nullopt}, {U'\n', std::nullopt},
                 {0x80, std::nullopt},   {0xA0, 0xA0},          {0xAD, 0xAD},
                 {0x20AC, 0x80},         {0x2022, 0x95},        {U'A', 0x41},
                 {0x0142, std::nullopt}, {0x2122, 0x99},        {0x0178, 0x9F}};
    for (const auto& c : cases)
        EXPECT_EQ(winansi_code(c.ch), c.code) << std::hex << std::uint32_t(c.ch);
}

TEST(StandardText, WinAnsiBytesAndFirstUndrawable) {
    EXPECT_EQ(to_winansi_bytes("a\tb"), "a b");
    EXPECT_EQ(to_winansi_bytes("x\ny"), "x?y");
    EXPECT_EQ(to_winansi_bytes("\u05D0\u05D1\u05D2\u05D3\u05D4").size(), 5u);
    EXPECT_EQ(to_winansi_bytes("\u20AC"), "\x80");
    EXPECT_EQ(first_non_winansi_char("ab\t\r\nü€"), std::nullopt);
    EXPECT_EQ(first_non_winansi_char("zł日"), char32_t(0x0142));
}

TEST(StandardText, LiteralString) {
    EXPECT_EQ(literal_string(std::string_view("a(b)\\\n")), "(a\\(b\\)\\\\\\n)");
    EXPECT_EQ(literal_string(std::string_view("\t\x80\r", 3)), "(\t\x80\\r)");
    EXPECT_EQ(literal_string(""), "()");
}

TEST(StandardText, WidthTableRows) {
    const auto& h = kStandardFontWidths[0];
    EXPECT_EQ(h[' '], 278);
    EXPECT_EQ(h['5'], 556);
    EXPECT_EQ(h['i'], 222);
    EXPECT_EQ(h['m'], 833);
    EXPECT_EQ(h['W'], 944);
    EXPECT_EQ(h['@'], 1015);
    EXPECT_EQ(h['?'], 556);
    EXPECT_EQ(h[0x80], 556);
    EXPECT_EQ(h[0x95], 350);
    EXPECT_EQ(h[0x97], 1000);
    EXPECT_EQ(h[0x99], 1000);
    for (int font = 0; font < 12; ++font) {
        for (int code : {0, 31, 127, 129, 141, 143, 144, 157})
            EXPECT_EQ(kStandardFontWidths[font][code], 0);
    }
    EXPECT_EQ(kStandardFontWidths[8]['i'], 600);
    EXPECT_EQ(kStandardFontWidths[12][0x61], 631);  // Symbol alpha
    EXPECT_EQ(kStandardFontWidths[13][0x20], 278);
}

TEST(StandardText, Widths) {
    EXPECT_NEAR(helvetica_text_width("Hello", 12), 27.336, 1e-9);
    EXPECT_EQ(helvetica_text_width("", 12), 0);
    EXPECT_NEAR(helvetica_text_width("\t", 10), 2.78, 1e-9);
    EXPECT_NEAR(measure_text_width("\u65E5", 10), 10, 1e-9);
    EXPECT_NEAR(measure_text_width("\uFF76", 10), 5, 1e-9);
    EXPECT_NEAR(measure_text_width("\u303F", 10), 5.56, 1e-9);
    EXPECT_NEAR(standard_text_width(4, "A", 10), 7.22, 1e-9);
    EXPECT_EQ(standard_text_width(9, "", 20), 0);
    EXPECT_NEAR(standard_text_width(8, "ab", 10), 12.0, 1e-9);
}

TEST(StandardText, Wrapping) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(wrap_text_to_width("", 12, 100), Lines{""});
    EXPECT_EQ(wrap_text_to_width("a\r\nb", 12, 100), (Lines{"a", "", "b"}));
    EXPECT_EQ(wrap_text_to_width("a\n", 12, 100), (Lines{"a", ""}));
    // "mmmm" is 4 * 8.33 = 33.32 at size 10: a width of 20 takes two m per line.
    EXPECT_EQ(wrap_text_to_width("mmmmm", 10, 20), (Lines{"mm", "mm", "m"}));
    EXPECT_EQ(wrap_text_to_width("ab", 10, 1), (Lines{"a", "b"}));
    EXPECT_EQ(wrap_text_to_width("aa bb cc", 10, 12), (Lines{"aa", "bb", "cc"}));
    EXPECT_EQ(wrap_text_to_width("aa  bb", 10, 100), (Lines{"aa  bb"}));
}

TEST(StandardText, UndrawnMarker) {
    cos::Dictionary d;
    d.set("A", cos::Object::integer(1));
    set_undrawn_char(d, std::nullopt);
    EXPECT_EQ(d.size(), 1u);
    set_undrawn_char(d, char32_t(0x1F600));
    EXPECT_EQ(undrawn_char(d), char32_t(0x1F600));
    d.set("B", cos::Object::integer(2));
    set_undrawn_char(d, char32_t(0x0142));
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d.entries()[1].first, "OVUndrawn");
    EXPECT_EQ(undrawn_char(d), char32_t(0x0142));
    d.set("OVUndrawn", cos::Object::name("x"));
    EXPECT_EQ(undrawn_char(d), std::nullopt);
    set_undrawn_char(d, std::nullopt);
    EXPECT_FALSE(d.contains_key("OVUndrawn"));
}

TEST(StandardText, RefusalMessage) {
    EXPECT_EQ(undrawable_standard_char_message("the comment", 0x0142),
              "the standard fonts can't draw \"ł\" (U+0142) in the comment; only Western European "
              "characters can be "
              "written there for now");
    EXPECT_EQ(undrawable_standard_char_message("x", U'"'),
              "the standard fonts can't draw \"\\\"\" (U+0022) in x; only Western European "
              "characters can be written "
              "there for now");
    EXPECT_NE(undrawable_standard_char_message("x", 0x0301).find("\"\\u{301}\" (U+0301)"),
              std::string::npos);
    EXPECT_NE(undrawable_standard_char_message("x", 0x1F600).find("(U+1F600)"), std::string::npos);
}

TEST(StandardText, UnicodeCmaps) {
    EXPECT_EQ(unicode_cmap_kind("UniGB-UCS2-H"), UnicodeCmapKind::Ucs2);
    EXPECT_EQ(unicode_cmap_kind("UniJIS-UTF16-H"), UnicodeCmapKind::Utf16);
    EXPECT_EQ(unicode_cmap_kind("UniKS-UTF8-H"), UnicodeCmapKind::Utf8);
    EXPECT_EQ(unicode_cmap_kind("UniCNS-UTF32-H"), UnicodeCmapKind::Utf32);
    EXPECT_EQ(unicode_cmap_kind("Identity-H"), std::nullopt);
    EXPECT_EQ(unicode_cmap_kind("UniGB-UCS2-V"), std::nullopt);
    EXPECT_EQ(encode_for_unicode_cmap(UnicodeCmapKind::Ucs2, "\U0001F600"),
              std::string("\x00\x3F", 2));
    EXPECT_EQ(encode_for_unicode_cmap(UnicodeCmapKind::Utf16, "\U0001F600"),
              std::string("\xD8\x3D\xDE\x00", 4));
    EXPECT_EQ(encode_for_unicode_cmap(UnicodeCmapKind::Utf8, "\t\u00E9"), " \u00E9");
    EXPECT_EQ(encode_for_unicode_cmap(UnicodeCmapKind::Utf32, "\t"), std::string("\0\0\0 ", 4));
    EXPECT_EQ(encode_for_unicode_cmap(UnicodeCmapKind::Ucs2, "\t"), std::string("\0 ", 2));
}

TEST(StandardNames, Classification) {
    struct Case {
        const char* name;
        int number;
        StandardFontMatch match;
    } cases[] = {
        {"ABCDEF+Arial-BoldItalicMT", 3, StandardFontMatch::Exact},
        {"TimesNewRomanPSMT", 4, StandardFontMatch::Exact},
        {"Times New Roman,BoldItalic", 7, StandardFontMatch::Exact},
        {"NotoSerif-Bold", 5, StandardFontMatch::Similar},
        {"LiberationMono-Italic", 10, StandardFontMatch::Similar},
        {"CourierNewPS-BoldMT", 9, StandardFontMatch::Exact},
        {"ZapfDingbats", 13, StandardFontMatch::Exact},
        {"MyDingbatFont", 13, StandardFontMatch::Exact},
        {"Symbol", 12, StandardFontMatch::Exact},
        {"CourierSymbolBold", 12, StandardFontMatch::Exact},
        {"MicrosoftSansSerif", 4, StandardFontMatch::Similar},
        {"Helvetica-Oblique", 2, StandardFontMatch::Exact},
    };
    for (const auto& c : cases) {
        const auto g = classify_font_name(c.name);
        EXPECT_EQ(g.match, c.match) << c.name;
        EXPECT_EQ(g.number, c.number) << c.name;
    }
    for (const char* none : {"LiberationSans", "NotoSans-Regular", "", "+-,", "Times+"}) {
        EXPECT_EQ(classify_font_name(none).match, StandardFontMatch::None) << none;
    }
}

TEST(StandardNames, CharWidthsFollowTheCharacter) {
    EXPECT_EQ(standard_char_width(0, U'A'), 667);
    EXPECT_EQ(standard_char_width(0, 0x2019), 222);  // quoteright, code 0x27 in StandardEncoding
    EXPECT_EQ(standard_char_width(4, 0x20AC), 500);
    EXPECT_EQ(standard_char_width(0, 0x05D0), std::nullopt);
}

}  // namespace
}  // namespace fonts
