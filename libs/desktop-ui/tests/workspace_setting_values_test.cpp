#include "desktop-ui/workspace_setting_values.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "desktop-ui/workspace_recovery_meta.h"

namespace desktop_ui {
namespace {

using nlohmann::json;

// A 1 × 1 PNG.
constexpr const char* kPixelPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg"
    "==";

template <class T>
bool reads(const char* text) {
    return from_setting_value<T>(json::parse(text)).has_value();
}

TEST(SettingValues, EnumerationSpellings) {
    EXPECT_EQ(to_setting_value(ThemeChoice::Dark).dump(), R"("Dark")");
    EXPECT_EQ(to_setting_value(WorkspaceMode::Convert).dump(), R"("convert")");
    EXPECT_EQ(to_setting_value(ScrollSpeed::Fast).dump(), R"("fast")");
    EXPECT_EQ(to_setting_value(AnimationEffects::Off).dump(), R"("off")");
    EXPECT_EQ(to_setting_value(UnitChoice::Millimetres).dump(), R"("millimetres")");
    EXPECT_EQ(to_setting_value(UnitChoice::Centimetres).dump(), R"("centimetres")");
    EXPECT_EQ(to_setting_value(CombineColumn::Warnings).dump(), R"("warnings")");
    EXPECT_EQ(to_setting_value(std::optional<SidePanel>{}).dump(), "null");
    EXPECT_EQ(to_setting_value(SignGraphic{SignGraphic::Kind::FillSign, std::nullopt}).dump(),
              R"("FillSign")");

    EXPECT_EQ(from_setting_value<ThemeChoice>(json("Dark")), ThemeChoice::Dark);
    EXPECT_FALSE(reads<ThemeChoice>(R"("dark")"));
    EXPECT_EQ(from_setting_value<ThemeChoice>(json::parse(R"({"Dark":null})")), ThemeChoice::Dark);
    EXPECT_FALSE(reads<ThemeChoice>(R"({"Dark":1})"));
    EXPECT_FALSE(reads<ThemeChoice>(R"({"Dark":null,"Light":null})"));
    EXPECT_FALSE(reads<ThemeChoice>(R"({})"));
    EXPECT_FALSE(reads<ThemeChoice>(R"(2)"));
    using MaybePanel = std::optional<SidePanel>;
    EXPECT_EQ(*from_setting_value<MaybePanel>(json(nullptr)), MaybePanel{});
    EXPECT_EQ(*from_setting_value<MaybePanel>(json("Compare")), MaybePanel{SidePanel::Compare});
    EXPECT_FALSE(reads<SidePanel>("null"));
    EXPECT_EQ(from_setting_value<SignGraphic>(json("Name"))->kind, SignGraphic::Kind::Name);
    EXPECT_FALSE(reads<SignGraphic>(R"("Image")"));
}

TEST(SettingValues, Records) {
    EXPECT_EQ(to_setting_value(DirectionState{true, false, true}).dump(),
              R"({"customized":true,"rtl":true,"tools_side":false})");
    EXPECT_EQ(from_setting_value<DirectionState>(json::object()), (DirectionState{}));
    EXPECT_EQ(from_setting_value<DirectionState>(json::parse(R"({"tools_side":true})")),
              (DirectionState{false, true, false}));
    EXPECT_EQ(from_setting_value<DirectionState>(json::parse(R"([true])")),
              (DirectionState{true, {}, false}));
    EXPECT_FALSE(reads<DirectionState>(R"([true,null,false,1])"));
    EXPECT_FALSE(reads<DirectionState>(R"({"rtl":1})"));

    const ReadingParams params{{1, 2, 3}, {255, 255, 255}, true, false};
    const ReadingColors colors{params};
    EXPECT_EQ(
        to_setting_value(colors).dump(),
        R"({"params":{"background":[255,255,255],"line_art":false,"only_black":true,"text":[1,2,3]}})");
    EXPECT_EQ(from_setting_value<ReadingColors>(to_setting_value(colors)), colors);
    EXPECT_EQ(from_setting_value<ReadingColors>(json::object()), ReadingColors{});
    EXPECT_EQ(from_setting_value<ReadingColors>(json::parse(R"({"other":[1]})")), ReadingColors{});
    EXPECT_FALSE(
        reads<ReadingParams>(R"({"text":[0,0,0],"background":[0,0,0],"only_black":true})"));
    EXPECT_FALSE(reads<ReadingParams>(
        R"({"text":[0,0,256],"background":[0,0,0],"only_black":true,"line_art":true})"));
    EXPECT_FALSE(reads<ReadingParams>(
        R"({"text":[0,0,-1],"background":[0,0,0],"only_black":true,"line_art":true})"));
    EXPECT_FALSE(reads<ReadingParams>(
        R"({"text":[0,0,1.5],"background":[0,0,0],"only_black":true,"line_art":true})"));
    EXPECT_TRUE(reads<ReadingParams>(R"([[0,0,0],[9,9,9],true,false])"));
    EXPECT_FALSE(reads<ReadingParams>(R"([[0,0,0],[9,9,9],true])"));
}

TEST(SettingValues, StrokesAndNumbers) {
    const Strokes strokes{{{1, 2}, {3.5f, std::nanf("")}}};
    EXPECT_EQ(to_setting_value(strokes).dump(), "[[[1.0,2.0],[3.5,null]]]");
    EXPECT_FALSE(from_setting_value<Strokes>(to_setting_value(strokes)));
    EXPECT_EQ(from_setting_value<Strokes>(json::parse("[[[1,2]],[]]")), (Strokes{{{1, 2}}, {}}));

    EXPECT_EQ(to_setting_value(std::array<float, 2>{640, 480.5f}).dump(), "[640.0,480.5]");
    using Pair = std::array<float, 2>;
    using Triple = std::array<double, 3>;
    EXPECT_FALSE(reads<Pair>("[1,2,3]"));
    EXPECT_FALSE(reads<Triple>("[1,2]"));
    EXPECT_EQ(*from_setting_value<Triple>(json::parse("[0.25,1,2]")), (Triple{0.25, 1, 2}));
    EXPECT_FALSE(reads<std::vector<std::uint64_t>>("[1,-2]"));
    EXPECT_FALSE(reads<std::vector<std::string>>(R"(["a",1])"));
}

TEST(SettingValues, CombineColumns) {
    const json order = json::parse(R"(["size","name","pages","warnings","modified"])");
    EXPECT_EQ(combine_columns_from_settings(&order),
              (std::array{CombineColumn::Size, CombineColumn::Name, CombineColumn::Pages,
                          CombineColumn::Warnings, CombineColumn::Modified}));
    const json four = json::parse(R"(["size","name","pages","warnings"])");
    const json twice = json::parse(R"(["size","name","pages","warnings","name"])");
    const json unknown = json::parse(R"(["size","name","pages","warnings","date"])");
    for (const json* bad : {&four, &twice, &unknown, static_cast<const json*>(nullptr)})
        EXPECT_EQ(combine_columns_from_settings(bad), kDefaultCombineColumns);
}

TEST(SettingValues, DirectionAfterAcceptedDocking) {
    const json stored = json::parse(R"({"rtl":true})");
    EXPECT_EQ(direction_state_from_settings(&stored), (DirectionState{true, {}, false}));
    const json broken = json::parse(R"({"rtl":"yes"})");
    EXPECT_EQ(direction_state_from_settings(&broken), (DirectionState{false, {}, true}));
    EXPECT_EQ(direction_state_from_settings(nullptr), (DirectionState{false, {}, true}));
}

TEST(SettingValues, SignatureImages) {
    auto image = decode_signature_image(json(kPixelPng));
    ASSERT_TRUE(image) << image.error();
    EXPECT_EQ(image->width, 1u);
    EXPECT_EQ(encode_signature_image(*image), kPixelPng);

    const SignatureMark mark{*image};
    const json written = to_setting_value(mark);
    EXPECT_EQ(written.dump(), std::string(R"({"Image":")") + kPixelPng + "\"}");
    EXPECT_EQ(from_setting_value<SignatureMark>(written), mark);

    EXPECT_EQ(decode_signature_image(json(std::string(kMaxSignatureImageText + 4, 'A'))).error(),
              "signature image exceeds 4 MiB");
    EXPECT_FALSE(decode_signature_image(json("not base64!")));
    EXPECT_FALSE(decode_signature_image(json("QUJD")));  // "ABC" is no image
    EXPECT_FALSE(decode_signature_image(json("iV==BORw")));
    EXPECT_FALSE(decode_signature_image(json(5)));
    EXPECT_EQ(base64_encode({'a', 'b'}), "YWI=");
    EXPECT_EQ(base64_decode("YWI="), (std::vector<std::uint8_t>{'a', 'b'}));
}

TEST(SettingValues, SavedSignaturePrecedence) {
    const json strokes = json::parse("[[[1,2],[3,4]]]");
    const json spaces = "   ";
    const json typed = "J. Doe";
    const json image = json{{"Image", kPixelPng}};
    const json typed_mark = json{{"Typed", "x"}};

    auto s = saved_signature_from_settings(std::nullopt, &strokes, &spaces, nullptr);
    ASSERT_TRUE(s);
    EXPECT_TRUE(std::holds_alternative<Strokes>(s->value));  // blank text is ignored

    s = saved_signature_from_settings(std::nullopt, &strokes, &typed, nullptr);
    EXPECT_EQ(s, SignatureMark{std::string("J. Doe")});

    s = saved_signature_from_settings(std::nullopt, &strokes, &typed, &image);
    ASSERT_TRUE(s);
    EXPECT_TRUE(std::holds_alternative<SignatureImage>(s->value));

    // A typed mark under `signature_image` is not an image: nothing changes.
    const SignatureMark before{std::string("kept")};
    EXPECT_EQ(saved_signature_from_settings(before, nullptr, nullptr, &typed_mark), before);
}

TEST(RecoveryMetaText, WriteAndRead) {
    const RecoveryMeta meta{"k1", "Report \"Q3\".pdf", std::nullopt, 1700000000, true};
    const std::string text = recovery_meta_write(meta);
    EXPECT_EQ(text,
              "{\n  \"key\": \"k1\",\n  \"name\": \"Report \\\"Q3\\\".pdf\",\n  \"path\": null,\n"
              "  \"saved_at\": 1700000000,\n  \"encrypted\": true\n}");
    EXPECT_EQ(recovery_meta_read(text), meta);

    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {R"({"key":"a","name":"b","saved_at":1,"encrypted":false})", true},
        {" {\t\"key\" : \"a\" "
         ",\r\n\"name\":\"b\",\"path\":\"/x\",\"saved_at\":1,\"encrypted\":false,\"extra\":{}}",
         true},
        {R"(["a","b",null,1,false])", true},
        {R"({"key":"a","name":"b","encrypted":false})", false},
        {R"({"key":"a","key":"a","name":"b","saved_at":1,"encrypted":false})", false},
        {R"({"key":"a","name":"b","saved_at":-1,"encrypted":false})", false},
        {R"({"key":"a","name":"b","saved_at":1.5,"encrypted":false})", false},
        {R"({"key":"a","name":"b","saved_at":1,"encrypted":"no"})", false},
        {R"({"key":"a","name":"b","saved_at":1,"encrypted":false)", false},
        {R"(["a","b",null,1])", false},
    };
    for (const auto& c : cases) EXPECT_EQ(recovery_meta_read(c.text).has_value(), c.ok) << c.text;
    EXPECT_EQ(
        recovery_meta_read(R"({"key":"a","name":"b","path":"/x","saved_at":1,"encrypted":false})")
            ->path,
        "/x");
    EXPECT_FALSE(recovery_meta_read(std::string(10000, '[')));
}

}  // namespace
}  // namespace desktop_ui
