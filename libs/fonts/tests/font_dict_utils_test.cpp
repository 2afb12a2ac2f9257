#include "fonts/font_dict_utils.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fonts/text_util.h"

namespace fonts {
namespace {

TEST(FontDictUtils, NumberText) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {{12.5, "12.5"}, {1000, "1000"},   {0.33333, "0.3333"},
                 {0.00004, "0"}, {-0.00001, "0"},  {2, "2"},
                 {0.5, "0.5"},   {-3.25, "-3.25"}, {-0.00005, "-0.0001"}};
    for (const auto& c : cases) EXPECT_EQ(format_pdf_number(c.value), c.text) << c.value;
    EXPECT_EQ(format_pdf_number(std::nan("")), "0");
}

TEST(FontDictUtils, GlyphNames) {
    struct Case {
        const char* name;
        std::optional<std::string> text;
    } cases[] = {
        {".notdef", std::nullopt},
        {"space", " "},
        {"uniD800", std::nullopt},
        {"uni004", std::nullopt},
        {"Aacute_uni0301", "\u00C1\u0301"},
        {"f_f_i", "ffi"},
        {"uni00410042", "AB"},
        {"u1F600", "\U0001F600"},
        {"A.swash", "A"},
        {"Euro", "\u20AC"},
        {"fi", "\uFB01"},
        {"minus", "\u2212"},
        {"mu", "\u00B5"},
        {"nbspace", "\u00A0"},
        {"sfthyphen", "\u00AD"},
        {"quotesingle", "'"},
        {"quoteright", "\u2019"},
        {"u110000", std::nullopt},
        {"a_", std::nullopt},
        {"unknownname", std::nullopt},
        {"uni00e9", "\u00E9"},
    };
    for (const auto& c : cases) EXPECT_EQ(glyph_name_text(c.name), c.text) << c.name;
}

TEST(FontDictUtils, Utf16AndCodes) {
    const std::uint8_t odd[] = {0x12, 0x34, 0x56};
    EXPECT_EQ(utf16be_units(odd), (std::vector<std::uint16_t>{0x1234, 0x5600}));
    const std::uint8_t pair[] = {0xD8, 0x3D, 0xDE, 0x00};
    EXPECT_EQ(decode_utf16be_lossy(pair), "\U0001F600");
    const std::uint8_t lone[] = {0xD8, 0x3D, 0x00, 0x41};
    EXPECT_EQ(decode_utf16be_lossy(lone), "\uFFFDA");
}

TEST(FontDictUtils, CmapOperands) {
    EXPECT_EQ(cmap_token_u32("+17"), 17u);
    EXPECT_EQ(cmap_token_u32("4294967295"), 4294967295u);
    for (const char* bad : {"4294967296", "", "+", "-1", "1a", "\xFF"})
        EXPECT_EQ(cmap_token_u32(bad), std::nullopt) << bad;
}

TEST(FontDictUtils, NumberArrays) {
    cos::Document doc;
    const auto three = doc.add_object(cos::Object::integer(3));
    const auto name = doc.add_object(cos::Object::name("N"));
    cos::Array items = {cos::Object::integer(1), cos::Object::real(2.5), cos::Object::name("X"),
                        cos::Object::reference(three), cos::Object::reference(name)};
    const auto arr = cos::Object::array(items);
    EXPECT_EQ(number_list(doc, &arr), (std::vector<double>{1, 2.5, 0, 3, 0}));
    const auto array_ref = cos::Object::reference(doc.add_object(arr));
    EXPECT_EQ(number_list(doc, &array_ref).size(), 5u);
    EXPECT_TRUE(number_list(doc, nullptr).empty());
    const auto not_array = cos::Object::integer(4);
    EXPECT_TRUE(number_list(doc, &not_array).empty());
}

TEST(FontDictUtils, LowestCodeAndBudgetedAdders) {
    ReverseCodeMap map;
    keep_lowest_code(map, U'A', 0x41);
    keep_lowest_code(map, U'A', 0x21);
    keep_lowest_code(map, U'A', 0x90);
    EXPECT_EQ(map[U'A'], 0x21u);

    BfcharMap chars;
    BfrangeList ranges;
    std::uint32_t budget = 1, sequence = 0;
    EXPECT_FALSE(add_bfrange_entry(ranges, budget, sequence, 0, 10, {0x41}));
    EXPECT_EQ(budget, 1u);
    EXPECT_TRUE(add_bfchar_entry(chars, budget, sequence, 5, "x"));
    EXPECT_EQ(budget, 0u);
    EXPECT_EQ(chars.at(5), (std::pair<std::uint32_t, std::string>{1, "x"}));
    EXPECT_FALSE(add_bfchar_entry(chars, budget, sequence, 6, "y"));

    budget = 4;
    sequence = 0xFFFFFFFF;
    EXPECT_TRUE(add_bfrange_entry(ranges, budget, sequence, 1, 2, {0x41}));
    EXPECT_EQ(ranges.back().sequence, 0xFFFFFFFFu);
    EXPECT_EQ(budget, 2u);
}

}  // namespace
}  // namespace fonts
