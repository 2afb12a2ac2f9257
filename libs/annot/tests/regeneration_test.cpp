#include "annot/regeneration.h"

#include <gtest/gtest.h>

#include "annot/tests/doc_fixtures.h"
#include "fonts/standard_text.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

constexpr std::string_view kSquare =
    "<< /Type /Annot /Subtype /Square /Rect [10 10 60 40] /C [1 0 0] ";

cos::Document with_comment(std::string_view comment, std::string_view extra = "") {
    return three_pages("[10 0 R]",
                       "10 0 obj " + std::string(comment) + " endobj\n" + std::string(extra));
}

TEST(RegenerateAppearance, StoresANewNormalAppearanceInADirectDictionary) {
    cos::Document doc = with_comment(std::string(kSquare) + "/AS /Off >>");
    const std::uint32_t next = doc.next_object_number();
    ASSERT_TRUE(regenerate_appearance(doc, {10, 0}));
    const cos::Dictionary d = dict_of(doc, {10, 0});
    EXPECT_FALSE(d.contains_key("AS"));
    const cos::Dictionary* ap = d.get("AP")->as_dictionary();
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(keys_of(*ap), std::vector<std::string>{"N"});
    EXPECT_EQ(ap->get_reference("N"), cos::ObjectId(next, 0));
    EXPECT_TRUE(doc.get_object(next)->is_stream());

    ASSERT_TRUE(regenerate_appearance(doc, {10, 0}));
    EXPECT_EQ(dict_of(doc, {10, 0}).get("AP")->as_dictionary()->get_reference("N"),
              cos::ObjectId(next + 1, 0));
}

TEST(RegenerateAppearance, LeavesASharedAppearanceDictionaryAlone) {
    cos::Document doc = with_comment(std::string(kSquare) + "/AP 11 0 R >>",
                                     "11 0 obj << /N 12 0 R /D 12 0 R /R 12 0 R /X 1 >> endobj\n"
                                     "12 0 obj << /Length 0 >> stream\n\nendstream endobj\n");
    const cos::Object shared = *doc.get_object(11);
    ASSERT_TRUE(regenerate_appearance(doc, {10, 0}));
    const cos::Dictionary after = dict_of(doc, {10, 0});
    const cos::Dictionary* ap = after.get("AP")->as_dictionary();
    ASSERT_NE(ap, nullptr);
    EXPECT_EQ(keys_of(*ap), (std::vector<std::string>{"N", "X"}));
    EXPECT_EQ(*doc.get_object(11), shared);
}

TEST(RegenerateAppearance, KindsWithoutAGeneratorCannotBeRestyled) {
    cos::Document doc = with_comment("<< /Subtype /Popup /Rect [0 0 1 1] >>",
                                     "11 0 obj << /Rect [0 0 1 1] >> endobj\n");
    const cos::Object before = *doc.get_object(10);
    EXPECT_EQ(regenerate_appearance(doc, {10, 0}).error().message(),
              "Popup comments can't be restyled yet (their appearance can't be regenerated)");
    EXPECT_EQ(*doc.get_object(10), before);
    EXPECT_EQ(regenerate_appearance(doc, {11, 0}).error().message(),
              " comments can't be restyled yet (their appearance can't be regenerated)");
}

TEST(RegenerateAppearance, RefusesToLoseTextAnExistingAppearanceShows) {
    const std::string redact =
        "<< /Subtype /Redact /Rect [0 0 100 30] /QuadPoints [0 20 100 20 0 10 100 10] "
        "/OverlayText <FEFF03A9> ";
    cos::Document doc = with_comment(redact + "/AP << /N 12 0 R >> >>",
                                     "12 0 obj << /Length 0 >> stream\n\nendstream endobj\n");
    const auto refused = regenerate_appearance(doc, {10, 0});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().kind(), AnnotError::Kind::UndrawableText);
    EXPECT_EQ(refused.error().message(),
              "Kelvora PDF can't redraw this comment: the standard fonts can't draw "
              "\"\xce\xa9\" (U+03A9) in the redaction's overlay text, which would then show as ? "
              "(the comment was left as it is)");

    // Without an appearance to lose, or with the loss already marked, the redraw goes on and
    // the mark names what the new appearance could not draw.
    for (const std::string& comment :
         {redact + ">>", redact + "/AP << /N 12 0 R >> /OVUndrawn (x) >>"}) {
        cos::Document drawable =
            with_comment(comment, "12 0 obj << /Length 0 >> stream\n\nendstream endobj\n");
        ASSERT_TRUE(regenerate_appearance(drawable, {10, 0})) << comment;
        EXPECT_EQ(fonts::undrawn_char(dict_of(drawable, {10, 0})), U'\u03a9');
    }
}

TEST(RegenerateAppearance, NonNumbersFromAFileMakeTheAppearanceUnusable) {
    // A number too large for a double reads as an infinity; none may reach content.
    const std::string inf = "1" + std::string(400, '0') + ".0";
    const std::string comments[] = {
        "<< /Subtype /Square /Rect [0 0 " + inf + " 40] /C [1 0 0] >>",
        "<< /Subtype /Square /Rect [0 0 40 40] /C [1 -" + inf + " 0] >>",
        "<< /Subtype /Square /Rect [0 0 40 40] /C [1 0 0] /BS << /W " + inf + " >> >>",
        "<< /Subtype /Highlight /Rect [0 0 40 40] /C [1 0 0] /QuadPoints [0 20 " + inf +
            " 20 0 10 40 10] >>",
        "<< /Subtype /Redact /Rect [0 0 40 40] /QuadPoints [0 20 40 20 0 10 40 -" + inf + "] >>",
        "<< /Subtype /Line /Rect [0 0 40 40] /C [1 0 0] /L [0 0 " + inf + " 40] >>",
        "<< /Subtype /Polygon /Rect [0 0 40 40] /C [1 0 0] /Vertices [0 0 40 0 " + inf + " 40] >>",
        "<< /Subtype /Ink /Rect [0 0 40 40] /C [1 0 0] /InkList [[0 0 " + inf + " 4]] >>",
        "<< /Subtype /FreeText /Rect [0 0 40 40] /CL [0 0 " + inf +
            " 4] /RD [0 0 0 0] /Contents (x) >>",
    };
    for (const std::string& comment : comments) {
        cos::Document doc = with_comment(comment);
        ASSERT_TRUE(doc.get_object(10)->is_dictionary()) << comment;
        const auto result = regenerate_appearance(doc, {10, 0});
        ASSERT_FALSE(result) << comment;
        EXPECT_EQ(result.error().kind(), AnnotError::Kind::CannotRestyle) << comment;
        EXPECT_FALSE(dict_of(doc, {10, 0}).contains_key("AP")) << comment;
    }
    // Unusable optional values fall back instead: no interior, full opacity, a plain dash.
    cos::Document doc =
        with_comment("<< /Subtype /Square /Rect [0 0 40 40] /C [1 0 0] /IC [" + inf + " 0 0] /CA " +
                     inf + " /BS << /S /D /D [" + inf + " 2] >> >>");
    ASSERT_TRUE(regenerate_appearance(doc, {10, 0}));
    const cos::Dictionary d = dict_of(doc, {10, 0});
    const auto stream = doc.get_object(d.get("AP")->as_dictionary()->get_reference("N")->number);
    const auto content = stream->as_stream()->decoded_data_default();
    ASSERT_TRUE(content);
    EXPECT_EQ(std::string(content->begin(), content->end()),
              "1 0 0 RG\n1 w\n[3] 0 d\n0.5 0.5 39 39 re\nS\n");
}

TEST(ValidateOrRestore, PutsTheSavedDictionaryBackWhenTheRedrawFails) {
    cos::Document doc = with_comment(std::string(kSquare) + ">>");
    const cos::Dictionary saved = dict_of(doc, {10, 0});
    cos::Dictionary broken = saved;
    broken.set("C", cos::Object::array({cos::Object::integer(1), cos::Object::integer(0)}));
    doc.set_object(10, 0, cos::Object::dictionary(broken));
    const auto result = validate_or_restore(doc, {10, 0}, saved);
    EXPECT_EQ(result.error(), AnnotError::cannot_restyle("Square"));
    EXPECT_EQ(dict_of(doc, {10, 0}), saved);

    ASSERT_TRUE(validate_or_restore(doc, {10, 0}, saved));
    EXPECT_TRUE(dict_of(doc, {10, 0}).contains_key("AP"));
}

TEST(CannotRedrawMessage, EscapesCharactersThatDoNotShow) {
    const std::pair<char32_t, const char*> cases[] = {
        {U'\u0301', "\"\\u{301}\" (U+0301)"},  {U'\u200b', "\"\\u{200b}\" (U+200B)"},
        {U'\u00e9', "\"\xc3\xa9\" (U+00E9)"},  {U'\t', "\"\\t\" (U+0009)"},
        {U'"', "\"\\\"\" (U+0022)"},           {U'\U0001F600', "\"\xf0\x9f\x98\x80\" (U+1F600)"},
        {U'\ue000', "\"\\u{e000}\" (U+E000)"},
    };
    for (const auto& [c, shown] : cases) {
        EXPECT_EQ(
            cannot_redraw_message(c, "the comment's text"),
            std::string("Kelvora PDF can't redraw this comment: the standard fonts can't draw ") +
                shown +
                " in the comment's text, which would then show as ? (the comment was left as it "
                "is)");
    }
}

}  // namespace
}  // namespace kv::annot
