#include "annot/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/comment_dict.h"

namespace kv::annot {
namespace {

const double kInf = std::numeric_limits<double>::infinity();

TEST(PointBounds, NotANumberLosesToANumber) {
    const PointBounds b = extend_bounds({}, {{std::nan(""), 5}, {1, 2}});
    ASSERT_TRUE(b.box);
    EXPECT_EQ(*b.box, (Box{1, 2, 1, 5}));
    EXPECT_EQ(extend_bounds({}, {}), PointBounds{});
    const PointBounds curves = segments_bounds({}, {{{0, -3}, {9, 4}, {100, 100}}});
    EXPECT_EQ(*curves.box, (Box{0, -3, 9, 4}));
    EXPECT_EQ(*stroke_bounds({{}, {{3, 4}}, {{-1, 7}}}).box, (Box{-1, 4, 3, 7}));
}

TEST(OffsetCoordinates, ShiftsPairsAsReals) {
    const cos::Object rect = cos::Object::array(
        {cos::Object::integer(0), cos::Object::integer(0), cos::Object::integer(10),
         cos::Object::integer(10), cos::Object::integer(20), cos::Object::integer(20)});
    EXPECT_EQ(offset_coordinates(rect, 5, -1, false),
              cos::Object::array({cos::Object::real(5), cos::Object::real(-1),
                                  cos::Object::real(15), cos::Object::real(9),
                                  cos::Object::integer(20), cos::Object::integer(20)}));
    EXPECT_EQ(*offset_coordinates(rect, 5, -1, true), real_array({5, -1, 15, 9, 25, 19}));
    EXPECT_EQ(offset_coordinates(cos::Object::dictionary({}), 1, 1, true), std::nullopt);
}

TEST(EntryChecks, PassOnlyUsableLists) {
    using L = std::vector<double>;
    EXPECT_TRUE(valid_quad_points(L(16, 0)));
    EXPECT_FALSE(valid_quad_points(L(12, 0)));
    EXPECT_FALSE(valid_quad_points(L{}));
    EXPECT_FALSE(valid_quad_points(std::nullopt));
    EXPECT_TRUE(valid_line(L{0, 0, 1, 1}));
    EXPECT_FALSE(valid_line(L{0, 0, kInf, 1}));
    EXPECT_TRUE(valid_vertices(L{0, 0, 1, 1}));
    EXPECT_FALSE(valid_vertices(L{0, 0, 1}));
    EXPECT_FALSE(valid_picture_size(L{0, 1}));
    EXPECT_FALSE(valid_picture_size(L{std::nan(""), 1}));
    EXPECT_TRUE(valid_callout_line(L{1, 2, 3, 4, 5, kInf}));
    EXPECT_FALSE(valid_callout_line(L{1, 2, 3, 4, 5}));
    EXPECT_TRUE(valid_rect_differences(L{0, 0, 0, 0}));
    EXPECT_FALSE(valid_rect_differences(L{0, 0, -1, 0}));
    EXPECT_TRUE(has_unknown_line_ending({"OpenArrow", "openarrow"}));
    EXPECT_FALSE(has_unknown_line_ending({"OpenArrow", "None"}));
    EXPECT_FALSE(has_unknown_line_ending({}));
}

TEST(CommentReaders, PointListsLineEndingsAndColours) {
    cos::Dictionary d;
    d.set("A", cos::Object::array({cos::Object::integer(1), cos::Object::integer(2),
                                   cos::Object::name("X"), cos::Object::integer(3),
                                   cos::Object::integer(4)}));
    d.set("B", real_array({1, 2, 3}));
    d.set("C", real_array({0, 0, kInf, 1}));
    EXPECT_EQ(point_list(d, "A"), (std::vector<Point>{{1, 2}, {3, 4}}));
    EXPECT_EQ(point_list(d, "B"), std::nullopt);
    EXPECT_EQ(point_list(d, "C"), std::nullopt);

    const auto endings = [](std::string_view subtype, std::optional<cos::Object> le, bool callout) {
        cos::Dictionary c;
        c.set("Subtype", cos::Object::name(subtype));
        if (le) c.set("LE", *le);
        if (callout) c.set("CL", real_array({0, 0, 1, 1}));
        return read_line_endings(c);
    };
    using E = std::vector<LineEnding>;
    EXPECT_EQ(endings("Line", std::nullopt, false), (E{LineEnding::None, LineEnding::None}));
    EXPECT_EQ(endings("Line", cos::Object::array({cos::Object::name("OpenArrow")}), false),
              std::nullopt);
    EXPECT_EQ(endings("PolyLine", line_endings_array(LineEnding::Square, LineEnding::Butt), false),
              (E{LineEnding::Square, LineEnding::Butt}));
    EXPECT_EQ(endings("FreeText", cos::Object::name("Bogus"), true), std::nullopt);
    EXPECT_EQ(endings("FreeText", std::nullopt, true), (E{LineEnding::None}));
    EXPECT_EQ(endings("FreeText", cos::Object::name("Circle"), false), std::nullopt);
    EXPECT_EQ(endings("Square", std::nullopt, false), std::nullopt);

    EXPECT_EQ(colour_array({1.7, -0.2, std::nan("")}), real_array({1, 0, 0}));
}

TEST(RichText, DefaultStyleAndParagraphsFollowTheText) {
    cos::Dictionary d;
    d.set("DA", cos::Object(cos::PdfString::literal("0 0 1 rg /Helv 14 Tf")));
    d.set("Q", cos::Object::integer(2));
    d.set("Contents", cos::Object(cos::PdfString::literal("a<b\nc")));
    refresh_free_text_style(d);
    EXPECT_EQ(d.get("DS")->as_string()->view(),
              "font: Helvetica 14pt; text-align:right; color:#0000FF");
    const std::string rc(d.get("RC")->as_string()->view());
    EXPECT_NE(rc.find("style=\"font-size:14pt;text-align:right;color:#0000FF;font-weight:normal;"
                      "font-style:normal;font-family:Helvetica;font-stretch:normal\""),
              std::string::npos);
    EXPECT_TRUE(rc.starts_with("<?xml version=\"1.0\"?><body xmlns="));
    EXPECT_TRUE(rc.ends_with("><p dir=\"ltr\">a&lt;b</p><p dir=\"ltr\">c</p></body>"));

    cos::Dictionary grey;
    grey.set("DA", cos::Object(cos::PdfString::literal("0.5 g /Helv 10.5 Tf")));
    grey.set("Q", cos::Object::real(1.0));
    grey.set("Contents", cos::Object(cos::PdfString::literal("x\r\n")));
    refresh_free_text_style(grey);
    EXPECT_EQ(grey.get("DS")->as_string()->view(),
              "font: Helvetica 10.5pt; text-align:center; color:#808080");
    EXPECT_TRUE(std::string(grey.get("RC")->as_string()->view())
                    .ends_with("<p dir=\"ltr\">x</p><p dir=\"ltr\"></p></body>"));
    grey.set("Q", cos::Object::real(1.5));
    refresh_free_text_style(grey);
    EXPECT_NE(grey.get("DS")->as_string()->view().find("text-align:left"), std::string::npos);
    EXPECT_EQ(
        [&] {
            std::vector<std::string> keys;
            for (const auto& [key, value] : grey) keys.push_back(key);
            return keys;
        }(),
        (std::vector<std::string>{"DA", "Q", "Contents", "DS", "RC"}));
}

}  // namespace
}  // namespace kv::annot
