#include "fonts/shaping_appearance.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"
#include "fonts/appearance_faces.h"

namespace fonts {
namespace {

class ShapingTest : public fonts::testing::BuiltinFacesTest {
  protected:
    static std::string family_of(const AppearanceGlyph& g) {
        return appearance_faces()[g.face_index].family();
    }
};

TEST_F(ShapingTest, RowBounds) {
    const std::string message = "appearance text must be one row of at most 16384 UTF-8 bytes";
    EXPECT_TRUE(shape_text(std::string(16384, 'a'), "Helvetica"));
    EXPECT_EQ(shape_text(std::string(16385, 'a'), "Helvetica").error(), message);
    EXPECT_EQ(shape_text("a\nb", "Helvetica").error(), message);
    EXPECT_EQ(shape_text("a\rb", "Helvetica").error(), message);
    auto empty = shape_text("", "Helvetica");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->glyphs.empty());
    EXPECT_EQ(empty->advance, 0);
}

TEST_F(ShapingTest, TabsAndLatin) {
    auto row = shape_text("a\tb", "Helvetica");
    ASSERT_TRUE(row) << row.error();
    EXPECT_EQ(row->text, "a b");
    ASSERT_EQ(row->glyphs.size(), 3u);
    EXPECT_EQ(row->clusters.size(), 3u);
    EXPECT_EQ(family_of(row->glyphs[0]), "Liberation Sans");
    EXPECT_FALSE(row->right_to_left);
    EXPECT_NEAR(row->advance, 0.556 + 0.278 + 0.556, 0.002);
    EXPECT_EQ(row->glyphs[1].text, " ");
}

TEST_F(ShapingTest, MixedDirections) {
    auto mixed = shape_text("abc \u0645\u0631\u062D\u0628\u0627 xyz", "Helvetica");
    ASSERT_TRUE(mixed) << mixed.error();
    EXPECT_FALSE(mixed->right_to_left);
    for (std::size_t i = 1; i < mixed->glyphs.size(); ++i) {
        EXPECT_GE(mixed->glyphs[i].x + 1e-9, mixed->clusters[mixed->glyphs[i - 1].cluster_index].x)
            << i;
    }
    // The Arabic word is drawn right to left: its last letter (alef) comes first.
    const auto alef = std::find_if(mixed->glyphs.begin(), mixed->glyphs.end(),
                                   [](const AppearanceGlyph& g) { return g.text == "\u0627"; });
    const auto meem = std::find_if(mixed->glyphs.begin(), mixed->glyphs.end(),
                                   [](const AppearanceGlyph& g) { return g.text == "\u0645"; });
    ASSERT_NE(alef, mixed->glyphs.end());
    ASSERT_NE(meem, mixed->glyphs.end());
    EXPECT_LT(alef - mixed->glyphs.begin(), meem - mixed->glyphs.begin());
    EXPECT_EQ(family_of(*alef), "Noto Sans Arabic");

    EXPECT_TRUE(shape_text("\u0645 abc", "Helvetica")->right_to_left);
    EXPECT_FALSE(shape_text("\u2067\u0645\u2069 abc", "Helvetica")->right_to_left);
    EXPECT_FALSE(shape_text("\u2067\u0645\u2069", "Helvetica")->right_to_left);
}

TEST_F(ShapingTest, ClustersLigaturesAndControls) {
    // Lam followed by alef forms one ligature glyph covering two characters.
    auto lam_alef = shape_text("\u0644\u0627", "Helvetica");
    ASSERT_TRUE(lam_alef);
    ASSERT_EQ(lam_alef->glyphs.size(), 1u);
    EXPECT_EQ(lam_alef->glyphs[0].text, "\u0644\u0627");
    EXPECT_EQ(lam_alef->clusters[0].char_count, 2u);

    auto marks = shape_text("a\u200Eb\u202Bc\u202C", "Helvetica");
    ASSERT_TRUE(marks);
    EXPECT_EQ(marks->glyphs.size(), 3u);
    EXPECT_EQ(marks->clusters.size(), 3u);

    // A space between Thai words takes the Thai face, which has one.
    auto thai = shape_text("\u0E2A\u0E27\u0E31\u0E2A \u0E14\u0E35", "Helvetica");
    ASSERT_TRUE(thai);
    for (const auto& g : thai->glyphs) EXPECT_EQ(family_of(g), "Noto Sans Thai") << g.text;
}

TEST_F(ShapingTest, UndrawableCharactersBecomeQuestionMarks) {
    auto row = shape_text("a\U0010FFFDb\U0010FFFC", "Helvetica");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->glyphs.size(), 4u);
    EXPECT_EQ(row->glyphs[1].text, "?");
    EXPECT_EQ(row->undrawn, char32_t(0x10FFFD));
    // Han without kana is looked up as simplified Chinese, which no catalogue face serves.
    auto han = shape_text("\u65E5\u672C", "Helvetica");
    ASSERT_TRUE(han);
    EXPECT_EQ(han->undrawn, char32_t(0x65E5));
    auto japanese = shape_text("\u65E5\u672C\u3067\u3059", "Helvetica");
    ASSERT_TRUE(japanese);
    EXPECT_EQ(japanese->undrawn, std::nullopt);
    for (const auto& g : japanese->glyphs) EXPECT_EQ(family_of(g), "Shippori Mincho");
}

}  // namespace
}  // namespace fonts
