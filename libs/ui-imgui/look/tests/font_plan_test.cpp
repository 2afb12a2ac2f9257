#include "ui-imgui/look/font_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace ui_imgui::look {
namespace {

FontBytes bytes(std::uint8_t tag) {
    return std::make_shared<const std::vector<std::uint8_t>>(1, tag);
}

FontSources sample_sources() {
    FontSources s;
    for (const char* n : {"Inter", "Inter-Medium", "Inter-SemiBold", "JetBrainsMono"})
        s.own[n] = bytes(1);
    s.catalogue = {
        {"BIZ UDPGothic Regular", {"Jpan", "Latn"}, bytes(2)},
        {"Noto Sans Arabic Regular", {"Arab"}, bytes(3)},
        {"Noto Sans Thai Regular", {"Thai"}, bytes(4)},
        {"Liberation Sans Regular", {"Latn", "Hebr"}, bytes(5)},
        {"Noto Sans Thai Regular", {"Thai"}, bytes(6)},  // same family and style again
        {"Noto Serif Regular", {"Latn", "Grek", "Cyrl"}, bytes(7)},
    };
    return s;
}

using Names = std::vector<std::string>;

TEST(FontPlan, OwnFacesFirstThenScriptFallbacks) {
    const FontSet set = base_font_definitions(sample_sources(), false);
    EXPECT_EQ(set.families.at("proportional"),
              (Names{"Inter", "BIZ UDPGothic Regular", "Noto Sans Arabic Regular",
                     "Liberation Sans Regular", "Noto Sans Thai Regular"}));
    EXPECT_EQ(set.families.at("monospace").front(), "JetBrainsMono");
    EXPECT_EQ(set.families.at("medium").front(), "Inter-Medium");
    EXPECT_EQ(set.families.at("semibold")[1], "Inter");
    EXPECT_EQ(set.faces.at("Noto Sans Thai Regular").program.bytes()->front(),
              4);                                          // the first one is kept
    EXPECT_EQ(set.faces.count("Noto Serif Regular"), 0u);  // no interface script
    EXPECT_TRUE(set.faces.at("JetBrainsMono").light_hinting);
}

TEST(FontPlan, SystemFallbacksByVariant) {
    FontSources s = sample_sources();
    s.telugu = FaceData{bytes(8), 0, false};
    s.general = FaceData{bytes(9), 0, false};
    s.chinese_simplified = FaceData{bytes(10), 1, false};
    FontSet general = interface_font_definitions(s, 0);
    for (const auto& [family, list] : general.families) {
        EXPECT_EQ(list.back(), "system-fallback") << family;
        EXPECT_NE(std::find(list.begin(), list.end(), "system-telugu-fallback"), list.end())
            << family;
    }
    EXPECT_EQ(general.faces.at("system-fallback").program.bytes()->front(), 9);

    // Which faces the atlas loads, before any character was found lacking: the
    // own faces and the general fallback always, script faces with their language.
    using Set = std::set<std::string>;
    const Set always{"Inter", "Inter-Medium", "Inter-SemiBold", "JetBrainsMono", "system-fallback"};
    EXPECT_EQ(faces_in_use(general, "en", {}), always);
    EXPECT_EQ(faces_in_use(general, "de", {}), always);
    Set telugu = always;
    telugu.insert("system-telugu-fallback");
    EXPECT_EQ(faces_in_use(general, "te", {}), telugu);
    Set arabic = always;
    arabic.insert("Noto Sans Arabic Regular");
    EXPECT_EQ(faces_in_use(general, "ar", {}), arabic);
    // An English interface that drew an Arabic letter.
    EXPECT_EQ(faces_in_use(general, "en", {0x0628}), arabic);
    Set japanese = always;
    japanese.insert("BIZ UDPGothic Regular");
    EXPECT_EQ(faces_in_use(general, "ja", {}), japanese);

    // Simplified Chinese without a catalogue face for it: the system face goes before
    // the first Japanese face.
    FontSet zh = interface_font_definitions(s, 1);
    const auto& prop = zh.families.at("proportional");
    EXPECT_EQ(prop[1], "system-fallback");
    EXPECT_EQ(prop[2], "BIZ UDPGothic Regular");
    EXPECT_EQ(zh.faces.at("system-fallback").index, 1);

    // Traditional Chinese without a system face for it: nothing is added.
    EXPECT_EQ(interface_font_definitions(s, 2).faces.count("system-fallback"), 0u);

    // With such a catalogue face the general face is used, at the end.
    s.catalogue.push_back({"Han Sans Regular", {"Hans"}, bytes(11)});
    FontSet zh2 = interface_font_definitions(s, 1);
    EXPECT_EQ(zh2.families.at("proportional").back(), "system-fallback");
    EXPECT_EQ(zh2.faces.at("system-fallback").program.bytes()->front(), 9);

    EXPECT_EQ(chinese_variant("zh-hans"), 1);
    EXPECT_EQ(chinese_variant("zh-hant"), 2);
    EXPECT_EQ(chinese_variant("zh"), 0);
}

TEST(FontPlan, SystemFacesByTestCharacter) {
    const std::string telugu = "/usr/share/fonts/truetype/noto/NotoSansTelugu-Regular.ttf";
    if (!std::filesystem::exists(telugu)) GTEST_SKIP() << "fonts-noto-core is not installed";
    const auto face = load_system_font_face(telugu, 0x0C15, kSystemFaceLimit);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->index, 0);
    EXPECT_FALSE(load_system_font_face(telugu, 0x0627, kSystemFaceLimit));  // no Arabic in it
    EXPECT_FALSE(load_system_font_face(telugu, 0x0C15, 1000));              // over the limit
    EXPECT_FALSE(load_system_font_face("/usr/share/fonts", 0x0C15, kSystemFaceLimit));
    EXPECT_FALSE(load_system_font_face("/no/such/file.ttf", 0x0C15, kSystemFaceLimit));
    // fontconfig finds an installed face for the character.
    EXPECT_TRUE(find_system_face(0x0C15, "te", kSystemFaceLimit));
    EXPECT_FALSE(find_system_face(0x10FFFD, "", kSystemFaceLimit));  // a private-use character
}

TEST(FontPlan, TheProgramsSourcesComeFromTheDataFolderCatalogueAndSystem) {
    ::setenv("KV_DATA_DIR", KV_DATA_DIR_FOR_TESTS, 1);
    if (!std::filesystem::exists(std::filesystem::path(KV_DATA_DIR_FOR_TESTS) / "ui-fonts" /
                                 "Inter_400Regular.ttf"))
        GTEST_SKIP() << "interface fonts missing: run scripts/setup.sh";
    const FontSources& s = interface_font_sources();
    for (const auto& [name, bytes] : s.own) EXPECT_TRUE(bytes && !bytes->empty()) << name;
    EXPECT_FALSE(s.catalogue.empty());
    EXPECT_TRUE(s.telugu);      // Noto Sans Telugu through fontconfig
    EXPECT_TRUE(s.devanagari);  // Noto Sans Devanagari
    const FontSet set = interface_font_definitions(s, 0);
    const auto& prop = set.families.at("proportional");
    EXPECT_EQ(prop.front(), "Inter");
    EXPECT_NE(std::find(prop.begin(), prop.end(), "system-telugu-fallback"), prop.end());
}

TEST(FontPlan, DocumentFontsGetFamiliesOfTheirOwn) {
    FontSet set = base_font_definitions(sample_sources(), false);
    const FontSet before = set;
    EXPECT_TRUE(add_document_fonts(set, {}).empty());
    EXPECT_EQ(set.faces.size(), before.faces.size());

    const auto map = add_document_fonts(set, {{"F1", "ABCDEF+Arial", bytes(20)},
                                              {"F2", "arial", bytes(21)},
                                              {"F3", "Times", bytes(22)}});
    EXPECT_EQ(map.at("F1"), "pdf-source-0");
    EXPECT_EQ(map.at("F3"), "pdf-source-2");
    const auto& arial = set.families.at("pdf-source-0");
    ASSERT_GE(arial.size(), 3u);
    EXPECT_EQ(arial[1], "pdf-source-1");  // the other Arial face (subset tag and case ignored)
    EXPECT_EQ(arial[2], "Inter");         // then the proportional list
    EXPECT_EQ(set.families.at("pdf-source-2")[1], "Inter");

    // A second page with fewer fonts: the higher-numbered faces go.
    add_document_fonts(set, {{"G1", "Courier", bytes(23)}});
    EXPECT_EQ(set.faces.count("pdf-source-1"), 0u);
    EXPECT_EQ(set.families.count("pdf-source-2"), 0u);
    // Two fonts with the same key: the map points to the later face.
    EXPECT_EQ(add_document_fonts(set, {{"K", "A", bytes(1)}, {"K", "B", bytes(2)}}).at("K"),
              "pdf-source-1");
}

}  // namespace
}  // namespace ui_imgui::look
