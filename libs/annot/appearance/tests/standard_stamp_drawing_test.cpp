#include "annot/appearance/standard_stamp_drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "annot/appearance/text_width.h"
#include "annot/number_format.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

class StandardStampDrawingTest : public testing::FallbackFacesTest {};

std::string content_of(const cos::Object& form) {
    const auto data = form.as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

StandardStampDrawing drawing(std::size_t index, double w, double h) {
    StandardStampDrawing d;
    d.stamp = *standard_stamp(index);
    d.x2 = w;
    d.y2 = h;
    d.colour = Rgb{0, 0.5, 0};
    return d;
}

// The number before " Tf" that follows `font`.
double font_size_after(const std::string& content, const std::string& font) {
    const auto at = content.find(font + ' ');
    if (at == std::string::npos) return -1;
    return std::stod(content.substr(at + font.size() + 1));
}

TEST_F(StandardStampDrawingTest, RoundedFrame) {
    const cos::Object form = draw_standard_stamp({}, drawing(0, 200, 50));
    const std::string content = content_of(form);
    EXPECT_EQ(content.substr(0, content.find("BT\n")),
              "0.88 0.94 0.88 rg\n0 0.5 0 RG\n3 w\n"
              "10 2 m 190 2 l 194.418 2 198 5.582 198 10 c 198 40 l 198 44.418 194.418 48 190 48 c "
              "10 48 l 5.582 48 2 44.418 2 40 c 2 10 l 2 5.582 5.582 2 10 2 c h B\n");
    // The label in the colour, centred in the available width at 0.52 x H.
    const double s = 26;
    const double x = 6 + (188 - 1.12 * text_width("APPROVED", s)) / 2;
    EXPECT_NE(content.find("BT\n0 0.5 0 rg\n/HelvB 26 Tf\n1 0 0 1 " + format_number(x) + " " +
                           format_number((50 - 0.72 * s) / 2) + " Tm (APPROVED) Tj\nET\n"),
              std::string::npos)
        << content;

    const cos::Dictionary& dict = form.as_stream()->dict;
    ASSERT_TRUE(dict.get("BBox"));
    EXPECT_EQ(*dict.get("BBox"), testing::numbers({0, 0, 200, 50}));
    const cos::Dictionary* fonts =
        dict.get("Resources")->as_dictionary()->get("Font")->as_dictionary();
    ASSERT_EQ(fonts->size(), 2u);
    EXPECT_EQ(fonts->entries()[0].first, "HelvB");
    EXPECT_EQ(*fonts->entries()[0].second.as_dictionary()->get_name("BaseFont"), "Helvetica-Bold");
    EXPECT_EQ(fonts->entries()[1].first, "Helv");
}

TEST_F(StandardStampDrawingTest, TagShapeHasWhiteLabel) {
    const std::string content = content_of(draw_standard_stamp({}, drawing(15, 120, 30)));
    EXPECT_EQ(content.substr(0, content.find("BT\n")),
              "0 0.5 0 rg\n0 0.5 0 RG\n2.1 w 1 j\n"
              "1.55 15 m 13.5 28.45 l 118.45 28.45 l 118.45 1.55 l 13.5 1.55 l h B\n");
    EXPECT_NE(content.find("BT\n1 1 1 rg\n/HelvB "), std::string::npos);
}

TEST_F(StandardStampDrawingTest, BorderWidthLimitsAndOpacity) {
    EXPECT_NE(content_of(draw_standard_stamp({}, drawing(3, 100, 10))).find("\n1 w\n"),
              std::string::npos);
    EXPECT_NE(content_of(draw_standard_stamp({}, drawing(3, 100, 50))).find("\n3 w\n"),
              std::string::npos);
    auto faint = drawing(3, 100, 40);
    faint.opacity = 0.5;
    EXPECT_EQ(content_of(draw_standard_stamp({}, faint)).rfind("/GS0 gs\n", 0), 0u);
    EXPECT_EQ(content_of(draw_standard_stamp({}, drawing(3, 100, 40))).find("gs"),
              std::string::npos);
}

TEST_F(StandardStampDrawingTest, LabelShrinksToFitAndNeverGrows) {
    // "NOT FOR PUBLIC RELEASE" in a 100 x 40 box: 1.12 x its width equals F = A - 4.
    const std::string wide = content_of(draw_standard_stamp({}, drawing(9, 100, 40)));
    const double s = font_size_after(wide, "/HelvB");
    const double b = 2.8, fitting = (100 - 2 * b) - 2 * b - 4;
    EXPECT_NEAR(1.12 * text_width("NOT FOR PUBLIC RELEASE", s), fitting, 0.01);
    EXPECT_LT(s, 0.52 * 40);
    const std::string narrow = content_of(draw_standard_stamp({}, drawing(11, 400, 40)));
    EXPECT_DOUBLE_EQ(font_size_after(narrow, "/HelvB"), 0.52 * 40);
}

TEST_F(StandardStampDrawingTest, ByLine) {
    auto d = drawing(0, 200, 50);
    d.by_line = "By J\u00F6rg \u03A9";
    const std::string content = content_of(draw_standard_stamp({}, d));
    EXPECT_DOUBLE_EQ(font_size_after(content, "/HelvB"), 25);
    EXPECT_DOUBLE_EQ(font_size_after(content, "/Helv"), 11);
    // Written in WinAnsiEncoding: the o-umlaut as its byte, the omega as "?".
    EXPECT_NE(content.find(" 9 Tm (By J\xF6rg ?) Tj\nET\n"), std::string::npos) << content;
    // The label moves up to 0.48 x H.
    EXPECT_NE(content.find(" 24 Tm (APPROVED) Tj\n"), std::string::npos);
}

TEST_F(StandardStampDrawingTest, FlatBoxWritesOnlyFiniteNumbers) {
    auto d = drawing(0, 100, 0);
    d.by_line = "";
    const std::string content = content_of(draw_standard_stamp({}, d));
    EXPECT_EQ(content.find("nan"), std::string::npos) << content;
    EXPECT_EQ(content.find("inf"), std::string::npos) << content;
    EXPECT_EQ(content.find("NaN"), std::string::npos) << content;
}

}  // namespace
}  // namespace kv::annot
