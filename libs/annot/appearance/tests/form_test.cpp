#include "annot/appearance/form.h"

#include <gtest/gtest.h>

#include <string>

namespace kv::annot {
namespace {

cos::Dictionary with(std::string_view key, cos::Object value) {
    cos::Dictionary d;
    d.set(key, std::move(value));
    return d;
}

cos::Object numbers(std::initializer_list<double> values) {
    cos::Array a;
    for (double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

TEST(ReadColourArray, ReadsEveryComponentCount) {
    struct Case {
        const char* what;
        cos::Dictionary dict;
        const char* key;
        ColourEntry expected;
    };
    const Case cases[] = {
        {"absent", {}, "C", ColourEntry::missing()},
        {"empty", with("C", numbers({})), "C", ColourEntry::missing()},
        {"gray", with("C", numbers({0.5})), "C", ColourEntry::rgb({0.5, 0.5, 0.5})},
        {"cmyk", with("C", numbers({1, 0, 0, 0})), "C", ColourEntry::rgb({0, 1, 1})},
        {"cmyk black", with("IC", numbers({0, 0, 0, 1})), "IC", ColourEntry::rgb({0, 0, 0})},
        {"two", with("C", numbers({0, 0})), "C", ColourEntry::malformed()},
        {"five", with("C", numbers({0, 0, 0, 0, 0})), "C", ColourEntry::malformed()},
        {"name", with("C", cos::Object::name("Red")), "C", ColourEntry::malformed()},
        {"reference", with("C", cos::Object::reference(4, 0)), "C", ColourEntry::malformed()},
        {"not clamped", with("C", numbers({1, 0, 2})), "C", ColourEntry::rgb({1, 0, 2})},
        {"integers",
         with("C", cos::Object::array({cos::Object::integer(1), cos::Object::integer(0),
                                       cos::Object::integer(0)})),
         "C", ColourEntry::rgb({1, 0, 0})},
        {"non-number",
         with("C", cos::Object::array(
                       {cos::Object::integer(1), cos::Object::name("x"), cos::Object::integer(0)})),
         "C", ColourEntry::malformed()},
    };
    for (const Case& c : cases) EXPECT_EQ(read_colour_array(c.dict, c.key), c.expected) << c.what;
}

TEST(ColourOperators, WriteThreeFormattedComponents) {
    EXPECT_EQ(fill_colour_operator({1, 0.82, 0}), "1 0.82 0 rg\n");
    EXPECT_EQ(stroke_colour_operator({1, 0.82, 0}), "1 0.82 0 RG\n");
    EXPECT_EQ(fill_colour_operator({0.12345, -0.0001, 1}), "0.123 0 1 rg\n");
}

TEST(DashOperator, ReadsDashedBorderStyles) {
    const auto bs = [](cos::Dictionary style) {
        return with("BS", cos::Object::dictionary(style));
    };
    cos::Dictionary dashed_only = with("S", cos::Object::name("D"));
    cos::Dictionary dashed_42 = dashed_only;
    dashed_42.set("D", numbers({4, 2}));
    cos::Dictionary dashed_negative = dashed_only;
    dashed_negative.set("D", numbers({2, -1}));
    cos::Dictionary dashed_empty = dashed_only;
    dashed_empty.set("D", numbers({}));
    cos::Dictionary dashed_fraction = dashed_only;
    dashed_fraction.set("D", numbers({0.25, 1}));
    cos::Dictionary solid = with("S", cos::Object::name("S"));
    solid.set("D", numbers({4, 2}));

    const std::pair<cos::Dictionary, std::string> cases[] = {
        {{}, ""},
        {bs(dashed_only), "[3] 0 d\n"},
        {bs(dashed_42), "[4 2] 0 d\n"},
        {bs(dashed_negative), "[3] 0 d\n"},
        {bs(dashed_empty), "[3] 0 d\n"},
        {bs(dashed_fraction), "[0.25 1] 0 d\n"},
        {bs(solid), ""},
        {with("BS", cos::Object::reference(7, 0)), ""},
        {bs(with("S", cos::Object::name("Dashed"))), ""},
    };
    for (const auto& [dict, expected] : cases) EXPECT_EQ(dash_operator(dict), expected);
}

TEST(AppearanceForm, WritesItsKeysInOrderAndCompressesTheContent) {
    cos::Dictionary resources = with("ProcSet", cos::Object::name("PDF"));
    const cos::Object form = appearance_form(0, 0, 20, 20, "0 0 m 20 20 l S\n", resources);
    const cos::Stream* stream = form.as_stream();
    ASSERT_NE(stream, nullptr);
    std::vector<std::string> keys;
    for (const auto& [key, value] : stream->dict) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"Type", "Subtype", "FormType", "BBox", "Resources",
                                              "Filter"}));
    const cos::Array* bbox = stream->dict.get("BBox")->as_array();
    ASSERT_NE(bbox, nullptr);
    ASSERT_EQ(bbox->size(), 4u);
    for (const auto& v : *bbox) EXPECT_TRUE(v.is_real());
    EXPECT_EQ((*bbox)[2].as_number(), 20.0);
    EXPECT_EQ(*stream->dict.get("Resources"), cos::Object::dictionary(resources));
    EXPECT_TRUE(stream->dict.get("Filter")->is_name("FlateDecode"));
    const auto decoded = stream->decoded_data_default();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded->begin(), decoded->end()), "0 0 m 20 20 l S\n");
}

}  // namespace
}  // namespace kv::annot
