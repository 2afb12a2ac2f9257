#include "fonts/appearance_faces.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"
#include "fonts/fallback_faces.h"
#include "fonts/standard_names.h"

namespace fonts {
namespace {

class AppearanceFacesTest : public fonts::testing::BuiltinFacesTest {
  protected:
    static const AppearanceFace* face(std::string_view family, std::string_view style) {
        for (const auto& f : appearance_faces()) {
            if (f.family() == family && f.style() == style) return &f;
        }
        return nullptr;
    }
    static std::string name_of(std::optional<std::size_t> index) {
        if (!index) return "none";
        const auto& f = appearance_faces()[*index];
        return f.family() + " " + f.style();
    }
};

TEST_F(AppearanceFacesTest, ListHoldsApprovedCatalogueThenDefaultLatin) {
    const auto& faces = appearance_faces();
    ASSERT_GE(faces.size(), 2u);
    EXPECT_EQ(faces.back().family(), "Inter");
    EXPECT_EQ(faces.front().family(), "Shippori Mincho");
    EXPECT_NE(face("Noto Sans Hebrew", "Regular"), nullptr);
    EXPECT_NE(face("Liberation Mono", "Bold"), nullptr);
}

TEST_F(AppearanceFacesTest, ApprovalRefusals) {
    const FontFace& liberation = builtin_faces()[17];
    ASSERT_EQ(liberation.family, "Liberation Sans");
    auto renamed = [&](std::string family) {
        return FontFace{std::move(family), "Regular", {"Latn"}, liberation.data};
    };
    for (const char* refused :
         {"Noto Sans CJK JP", "Source Han Serif", "NotoSerifCJKsc", "ABCDEF+SourceSans3"}) {
        EXPECT_FALSE(approve_face(renamed(refused))) << refused;
    }
    EXPECT_TRUE(approve_face(renamed("Noto Serif")));

    auto altered = [&](auto edit) {
        auto bytes = *liberation.data;
        edit(bytes);
        return FontFace{"Altered",
                        "Regular",
                        {"Latn"},
                        std::make_shared<const std::vector<std::uint8_t>>(bytes)};
    };
    EXPECT_FALSE(approve_face(altered([](auto& b) {
        fonts::testing::set_u16(b, fonts::testing::table_offset(b, "OS/2") + 8, 0x0002);
    })));
    EXPECT_FALSE(
        approve_face(altered([](auto& b) { fonts::testing::rename_table(b, "post", "gvar"); })));
    EXPECT_FALSE(
        approve_face(altered([](auto& b) { b[0] = 't', b[1] = 't', b[2] = 'c', b[3] = 'f'; })));
}

TEST_F(AppearanceFacesTest, ScriptSupport) {
    const AppearanceFace* gothic = face("BIZ UDPGothic", "Regular");
    ASSERT_NE(gothic, nullptr);
    EXPECT_FALSE(face_supports_char("Latn", U'A', *gothic));
    EXPECT_TRUE(face_supports_char("Jpan", 0x65E5, *gothic));
    const AppearanceFace* hebrew = face("Noto Sans Hebrew", "Regular");
    ASSERT_NE(hebrew, nullptr);
    EXPECT_TRUE(face_supports_char("Hebr", 0x05D0, *hebrew));
    EXPECT_FALSE(face_supports_char("Hebr", 0xE000, *hebrew));
    EXPECT_TRUE(face_supports_char("Hebr", 0x200D, *hebrew));
    EXPECT_FALSE(face_supports_char("Arab", 0x200D, *hebrew));
}

TEST_F(AppearanceFacesTest, NeedsEmbeddedFont) {
    struct Case {
        const char* text;
        bool needed;
    } cases[] = {
        {"Grüße", false},   {"5 €", false},    {"łódź", true},    {"日本", false},
        {"日本です", true}, {"\u200E", false}, {"\u202B", false}, {"\U0010FFFD\U0010FFFC", false},
        {"שלום", true},     {"مرحبا", true},   {"สวัสดี", true},    {"Привет", true},
        {"", false}};
    for (const auto& c : cases) EXPECT_EQ(needs_embedded_font(c.text), c.needed) << c.text;
    EXPECT_FALSE(needs_embedded_font(std::string(16383, 'a') + "\u0142"));
}

TEST_F(AppearanceFacesTest, FallbackChoices) {
    struct Case {
        char32_t ch;
        const char* script;
        const char* family;
        bool japanese;
        const char* expected;
    } cases[] = {
        {0x0142, "Latn", "CourierNewPSMT", false, "Liberation Mono Regular"},
        {0x0142, "Latn", "ABCDEF+TimesNewRoman", false, "Liberation Serif Regular"},
        {0x0142, "Latn", "Arial", false, "Liberation Sans Regular"},
        {0x0416, "Cyrl", "CourierNewPSMT", false, "Noto Sans Regular"},
        {0x05D0, "Hebr", "Helvetica", false, "Noto Sans Hebrew Regular"},
        {0x65E5, "Hani", "Helvetica", true, "Shippori Mincho Regular"},
        {0x3067, "Hira", "Helvetica", false, "Shippori Mincho Regular"},
        {0x65E5, "Hani", "Helvetica", false, "none"},
        {0x0627, "Arab", "Helvetica", false, "Noto Sans Arabic Regular"},
        {0x0E01, "Thai", "Helvetica", false, "Noto Sans Thai Regular"},
        {0x10FFFD, "Latn", "Helvetica", false, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(name_of(choose_fallback_face(c.ch, c.script, c.family, c.japanese)), c.expected)
            << std::hex << std::uint32_t(c.ch) << " " << c.family;
    }
    EXPECT_EQ(script_of_char(U'a'), "Latn");
    // Characters shared by scripts get no guess of their own.
    EXPECT_EQ(script_of_char(U' '), "Zzzz");
    EXPECT_EQ(script_of_char(0x0301), "Zzzz");
    EXPECT_EQ(script_of_char(0x65E5), "Hani");
}

TEST_F(AppearanceFacesTest, ScriptFaceLists) {
    auto names = [](const FaceList& list) {
        std::vector<std::string> out;
        for (const FontFace* f : list) out.push_back(f->family + " " + f->style);
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(japanese_faces(builtin_faces(), false, true)),
              (Names{"BIZ UDPGothic Bold", "BIZ UDPGothic Regular", "Shippori Mincho Regular",
                     "BIZ UDMincho Regular"}));
    EXPECT_EQ(names(japanese_faces(builtin_faces(), true, false)),
              (Names{"Shippori Mincho Regular", "BIZ UDMincho Regular", "BIZ UDPGothic Regular",
                     "BIZ UDPGothic Bold"}));
    EXPECT_EQ(names(cjk_faces(true)), (Names{"BIZ UDPGothic Regular", "BIZ UDPGothic Bold",
                                             "Shippori Mincho Regular", "BIZ UDMincho Regular"}));
    EXPECT_TRUE(telugu_face().empty());
    EXPECT_TRUE(han_simplified_face().empty());
    EXPECT_EQ(hebrew_face_styled(builtin_faces(), true)->family, "Liberation Sans");
    EXPECT_EQ(hebrew_face_styled(builtin_faces(), false)->family, "Noto Sans Hebrew");
    EXPECT_EQ(preferred_japanese_face()->family, "Shippori Mincho");
    EXPECT_EQ(script_fallback_face(true)->family, "Noto Sans Thai");
    EXPECT_EQ(script_fallback_face(false)->family, "Noto Sans Arabic");
}

TEST_F(AppearanceFacesTest, EnglishNamesAndWholeFontStream) {
    const AppearanceFace* sans = face("Liberation Sans", "Regular");
    ASSERT_NE(sans, nullptr);
    EXPECT_EQ(english_name_string(sans->font, 1), "Liberation Sans");
    EXPECT_EQ(english_name_string(sans->font, 999), std::nullopt);

    cos::Document doc;
    const auto ref = full_font_program_stream(doc, sans->bytes(), false);
    const auto stream = doc.get_object(ref.as_reference()->number);
    ASSERT_TRUE(stream && stream->is_stream());
    const auto& dict = stream->as_stream()->dict;
    ASSERT_EQ(dict.size(), 2u);
    EXPECT_EQ(dict.get_integer("Length1"), static_cast<std::int64_t>(sans->bytes().size()));
    EXPECT_TRUE(dict.get("OVFullFont")->as_bool().value_or(false));
    const auto otf = full_font_program_stream(doc, sans->bytes(), true);
    EXPECT_EQ(doc.get_object(otf.as_reference()->number)->as_stream()->dict.get_name("Subtype"),
              "OpenType");
}

}  // namespace
}  // namespace fonts
