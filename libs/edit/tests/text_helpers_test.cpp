#include <gtest/gtest.h>

#include "edit/indic_order.h"
#include "edit/shaped_font_names.h"
#include "edit_fixtures.h"

namespace kv::edit {
namespace {

std::string utf8(std::u32string_view chars) {
    std::string out;
    for (char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(IndicOrder, PreBaseVowelsGoBeforeTheirClusterAndBack) {
    struct Case {
        std::u32string logical;
        std::u32string drawn;
    };
    const Case cases[] = {
        {U"\u0915\u093F", U"\u093F\u0915"},
        {U"\u0915\u094D\u0937\u093F", U"\u093F\u0915\u094D\u0937"},
        {U"\u0995\u09C7\u0981", U"\u09C7\u0981\u0995"},
        {U"\u0915\u094D\u200D\u0937\u093F", U"\u093F\u0915\u094D\u200D\u0937"},
        {U"\u0B15\u0B3F", U"\u0B3F\u0B15"},
        {U"\u0B95\u0BC6", U"\u0BC6\u0B95"},
        {U"\u0D15\u0D46", U"\u0D46\u0D15"},
        // Left alone: Oriya U+0B47, Tamil's split U+0BCA, plain text.
        {U"\u0B15\u0B47", U"\u0B15\u0B47"},
        {U"\u0B95\u0BCA", U"\u0B95\u0BCA"},
        {U"plain text", U"plain text"},
        {U"", U""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reorder_indic_prebase_vowels(utf8(c.logical)), utf8(c.drawn));
        EXPECT_EQ(restore_indic_logical_order(utf8(c.drawn)), utf8(c.logical));
    }
    // A sign with no consonant after it stays in both directions.
    for (std::u32string_view lone : {U"\u093F", U"\u093F \u0915"}) {
        EXPECT_EQ(restore_indic_logical_order(utf8(lone)), utf8(lone));
        EXPECT_EQ(reorder_indic_prebase_vowels(utf8(lone)), utf8(lone));
    }
    EXPECT_EQ(indic_cluster_end(U"\u0915\u094D", 0), 2u);
    EXPECT_EQ(indic_cluster_end(U"a", 0), 0u);
}

TEST(ShapedFontNames, ListsPrivateFontTokens) {
    const auto doc =
        testing::load_pdf(testing::one_page("BT /OVAr1 12 Tf (x) Tj ET /OVAr1_2 9 Tf /OVAr1 1 Tf "
                                            "/OVAr /OVAr1/F2 [/OVAr9] /OVEdHelv /F1",
                                            "<< >>", "5 0 obj << /A 1 >> endobj\n"));
    EXPECT_EQ(arabic_font_names_in_stream(doc, 4),
              (std::vector<std::string>{"OVAr1", "OVAr1_2", "OVAr1", "OVAr", "OVAr1/F2"}));
    EXPECT_TRUE(arabic_font_names_in_stream(doc, 5).empty());
    EXPECT_TRUE(arabic_font_names_in_stream(doc, 99).empty());
}

}  // namespace
}  // namespace kv::edit
