#include "fonts/outlines.h"

#include <gtest/gtest.h>

#include "font_fixtures.h"

namespace fonts {
namespace {

class Outlines : public ::testing::Test {
  protected:
    void SetUp() override { testing::use_build_data_dir(); }
};

TEST(OutlinePenTest, KeepsPolygonsAndBoundsPoints) {
    OutlinePen pen(1, 0, 0, 100);
    pen.move_to(0, 0);
    pen.line_to(1, 0);
    pen.move_to(0, 0);  // the two-point contour is dropped
    pen.line_to(1, 0);
    pen.line_to(1, 1);
    pen.close();
    ASSERT_EQ(pen.contours.size(), 1u);
    EXPECT_EQ(pen.contours[0].size(), 3u);

    OutlinePen skewed(1.0 / 1000, 0.21, 5, 100);
    skewed.move_to(0, 1000);
    EXPECT_NEAR(skewed.current[0].first, 5.21, 1e-12);
    EXPECT_NEAR(skewed.current[0].second, 1.0, 1e-12);

    OutlinePen curve(1, 0, 3, 100);
    curve.quad_to(4, 4, 8, 0);  // starts at (x offset, 0)
    ASSERT_EQ(curve.current.size(), 8u);
    EXPECT_DOUBLE_EQ(curve.current.back().first, 11);
    EXPECT_NEAR(curve.current[3].first, 3 + 4, 1e-12);  // t = 1/2 of (0,0)-(4,4)-(8,0), shifted

    OutlinePen limited(1, 0, 0, 4096);
    limited.move_to(0, 0);
    for (int i = 0; i < 600; ++i) limited.curve_to(1, 1, 2, 2, 3, 3);
    EXPECT_TRUE(limited.overflow);
    EXPECT_EQ(limited.points, 4096u);
    EXPECT_EQ(limited.current.size(), 4096u);
}

TEST_F(Outlines, DrawsCharactersAndSignatures) {
    const FontFace& sans = builtin_faces()[17];  // Liberation Sans
    auto a = char_outline(sans, U'A');
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->paths.empty());
    EXPECT_NEAR(a->advance, 0.667, 0.001);
    EXPECT_GT(a->max.second, 0.6);
    EXPECT_EQ(char_outline(sans, U'\u3042').error(), OutlineError::NoOutline);
    EXPECT_EQ(char_outline(sans, U' ').value().paths.size(), 0u);

    const TextOutline empty = signature_text_outline("");
    EXPECT_TRUE(empty.paths.empty());
    EXPECT_EQ(empty.advance, 0);
    EXPECT_GT(empty.ascent, 0);
    const TextOutline name = signature_text_outline("Ann");
    EXPECT_FALSE(name.paths.empty());
    EXPECT_GT(name.advance, 1);
    // U+0416 is not in the handwriting face but is in the sans face; U+3042 is in neither.
    const TextOutline with_fallback = signature_text_outline("A\u0416");
    const TextOutline with_missing = signature_text_outline("A\u3042");
    EXPECT_GT(with_fallback.advance, signature_text_outline("A").advance);
    EXPECT_EQ(with_missing.advance, signature_text_outline("A").advance);
    EXPECT_TRUE(signature_text_outline(std::string(257, 'a')).paths.empty());
    EXPECT_FALSE(signature_text_outline(std::string(256, 'a')).paths.empty());
}

TEST_F(Outlines, ShapesArabicAndThai) {
    ASSERT_TRUE(load_shaping_font(false));
    ASSERT_TRUE(load_shaping_font(true));
    // "لا": lam and alef form one ligature cluster holding both characters.
    auto lam_alef = shape_clusters("\xD9\x84\xD8\xA7", true, false);
    ASSERT_TRUE(lam_alef);
    ASSERT_EQ(lam_alef->size(), 1u);
    EXPECT_EQ((*lam_alef)[0].text, "\xD9\x84\xD8\xA7");
    EXPECT_GT((*lam_alef)[0].advance, 0);
    EXPECT_EQ(shape_clusters("\xD8\xA8\xE3\x81\x82", true, false).error(), OutlineError::NoOutline);

    // Thai sara am decomposes into two glyphs in one cluster.
    auto thai = shape_clusters("\xE0\xB8\x81\xE0\xB8\xB3", false, true);
    ASSERT_TRUE(thai);
    bool two_glyph_cluster = false;
    for (const ShapedCluster& c : *thai) {
        EXPECT_TRUE(c.thai);
        if (c.glyphs.size() >= 2) two_glyph_cluster = true;
    }
    EXPECT_TRUE(two_glyph_cluster || thai->size() == 2);

    EXPECT_TRUE(thai_font_has_char(U'\u0E01'));
    EXPECT_FALSE(thai_font_has_char(U'A' + 0x3000));
    auto beh = arabic_shaping_glyph(U'\u0628');
    ASSERT_TRUE(beh);
    auto outline = shaping_glyph_outline(false, *beh);
    ASSERT_TRUE(outline);
    EXPECT_FALSE(outline->paths.empty());
    auto space = shaping_glyph_outline(false, *arabic_shaping_glyph(U' '));
    ASSERT_TRUE(space);
    EXPECT_TRUE(space->paths.empty());
    EXPECT_EQ(space->max.first, space->advance);
    EXPECT_EQ(shaping_glyph_outline(false, 60000).error(), OutlineError::NoOutline);
}

}  // namespace
}  // namespace fonts
