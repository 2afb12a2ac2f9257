#include <gtest/gtest.h>

#include <string>

#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/text_width.h"
#include "fonts/shaping_appearance.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;
using testing::text;

class TextMeasureTest : public testing::FallbackFacesTest {};

// A character that no face of the catalogue draws (Linear B syllable B008 A).
const std::string kNoFace = "\U00010000";

TEST_F(TextMeasureTest, FallbackDetectionTable) {
    const std::string long_line = std::string(16385, 'a') + "\u03A9";
    struct Case {
        std::string text;
        bool needs;
        std::optional<char32_t> without_face;
    } cases[] = {
        {"", false, std::nullopt},
        {"\t\r\n\n", false, std::nullopt},
        {"Caf\u00E9 \u20AC \u201Cquoted\u201D \u2014 \u0153uvre", false, std::nullopt},
        {"\u03A9\u03BC\u03AD\u03B3\u03B1", true, std::nullopt},
        {"abc\n\u03A9", true, std::nullopt},
        {"\u0645\u0631\u062D\u0628\u0627", true, std::nullopt},
        // Han with kana is drawn by a Japanese face; the catalogue has no face for Han
        // written alone (it ships no Chinese face).
        {"\u65E5\u672C\u8A9E\u306E\u30C6\u30AD\u30B9\u30C8", true, std::nullopt},
        {"\u4E2D\u6587", false, U'\u4E2D'},
        {long_line, false, U'\u03A9'},
        {"x" + kNoFace, false, U'\U00010000'},
        // Shaped line: the face-less character is reported, the Greek one is drawn.
        {"\u03A9 " + kNoFace, true, U'\U00010000'},
        // A form feed has no face and no WinAnsi code; line breaks are never reported.
        {"a\fb", false, U'\f'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.size() > 40 ? c.text.substr(0, 40) : c.text);
        EXPECT_EQ(needs_fallback_font(c.text), c.needs);
        EXPECT_EQ(first_char_without_face(c.text), c.without_face);
    }
}

TEST_F(TextMeasureTest, OnlyDirectFreeTextContentsCount) {
    const std::string greek = "\u03B1\u03B2\u03B3";
    EXPECT_TRUE(
        free_text_needs_fallback(dict({{"Subtype", name("FreeText")}, {"Contents", text(greek)}})));
    EXPECT_FALSE(free_text_needs_fallback(
        dict({{"Subtype", name("FreeText")}, {"Contents", text("plain")}})));
    EXPECT_FALSE(
        free_text_needs_fallback(dict({{"Subtype", name("Square")}, {"Contents", text(greek)}})));
    EXPECT_FALSE(free_text_needs_fallback(
        dict({{"Subtype", name("FreeText")}, {"Contents", cos::Object::reference(4, 0)}})));
    EXPECT_FALSE(free_text_needs_fallback(dict({{"Contents", text(greek)}})));
}

TEST_F(TextMeasureTest, WinAnsiWidthTable) {
    struct Case {
        std::string text;
        double size;
        double width;
    } cases[] = {
        {"", 10, 0},
        {"", 99, 0},
        {"Hello", 10, 22.78},
        {"\t", 10, 2.78},
        {"\n", 10, 5.56},
        {"\r", 10, 5.56},
        {"@", 1000, 1015},
        {"W", 1000, 944},
        {"i", 1000, 222},
        {"\u20AC", 1000, 556},
        {"\u2026", 1000, 1000},
        {"\u00C6", 1000, 1000},
        {"\u00DF", 1000, 611},
        {"\u00FF", 1000, 500},
        // A character no face draws is measured as "?".
        {kNoFace, 10, 5.56},
        // Needs the fallback fonts but cannot be shaped in one row: "?" for each
        // Greek letter and for the line feed.
        {"\u03A9\n\u03A9", 10, 16.68},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(text_width(c.text, c.size), c.width, 1e-9);
    }
}

TEST_F(TextMeasureTest, FallbackTextIsMeasuredByShaping) {
    const std::string greek = "\u03A9\u03BC\u03AD\u03B3\u03B1";
    auto shaped = fonts::shape_text(greek, "Helvetica");
    ASSERT_TRUE(shaped);
    ASSERT_GT(shaped->advance, 0);
    EXPECT_DOUBLE_EQ(text_width(greek, 12), 12 * shaped->advance);
    // Not the width of five "?".
    EXPECT_NE(text_width(greek, 10), 27.8);
}

TEST_F(TextMeasureTest, WrappingMeasuresInTheDrawingFont) {
    // WinAnsi text wraps by Helvetica widths: "Hello" is 22.78 wide at 10 points.
    EXPECT_EQ(wrap_for_appearance("Hello Hello", 10, 50),
              (std::vector<std::string>{"Hello Hello"}));
    EXPECT_EQ(wrap_for_appearance("Hello Hello", 10, 40),
              (std::vector<std::string>{"Hello", "Hello"}));
    EXPECT_EQ(wrap_for_appearance("a\r\nb", 10, 100), (std::vector<std::string>{"a", "", "b"}));

    // Japanese has no blanks: it is cut between characters where the shaped line fills.
    // Each character is a full em wide in the Japanese face, not the 0.556 em of "?".
    const std::string japanese = "\u3042\u3044\u3046\u3048\u304A\u304B";
    const double one = text_width("\u3042", 10);
    EXPECT_NEAR(one, 10, 0.5);
    const auto lines = wrap_for_appearance(japanese, 10, one * 2.5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\u3042\u3044");
    EXPECT_EQ(lines[2], "\u304A\u304B");
    for (const auto& line : lines) EXPECT_LE(text_width(line, 10), one * 2.5);

    // Greek words wrap at blanks, measured by shaping.
    const std::string words = "\u03B1\u03B2\u03B3 \u03B4\u03B5\u03B6 \u03B7\u03B8\u03B9";
    const double word = text_width("\u03B1\u03B2\u03B3 \u03B4\u03B5\u03B6", 10);
    EXPECT_EQ(
        wrap_for_appearance(words, 10, word + 0.01),
        (std::vector<std::string>{"\u03B1\u03B2\u03B3 \u03B4\u03B5\u03B6", "\u03B7\u03B8\u03B9"}));
}

}  // namespace
}  // namespace kv::annot
