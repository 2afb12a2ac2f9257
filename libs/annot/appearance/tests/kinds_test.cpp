// The drawn kinds, checked against the content each must produce.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "annot/appearance/generator.h"
#include "annot/appearance/icons.h"
#include "annot/appearance/paths.h"
#include "annot/appearance/tests/appearance_fixtures.h"
#include "annot/appearance/text_width.h"
#include "annot/number_format.h"

namespace kv::annot {
namespace {

using namespace kv::annot::testing;

const std::initializer_list<double> kRun = {0, 20, 100, 20, 0, 10, 100, 10};

cos::Dictionary markup(std::string_view kind, std::initializer_list<double> quads = kRun) {
    cos::Dictionary d = comment(kind, {0, 0, 100, 30});
    d.set("C", reals({1, 0, 0}));
    d.set("QuadPoints", reals(quads));
    return d;
}

TEST(TextMarkup, DrawsEachKindOnTheRun) {
    EXPECT_EQ(generated(markup("Highlight")),
              "/GS0 gs\n1 0 0 rg\n0 20 m 100 20 l 100 10 l 0 10 l h f\n");
    EXPECT_EQ(generated(markup("Underline")), "1 0 0 RG\n0.7 w\n0 10.8 m 100 10.8 l S\n");
    EXPECT_EQ(generated(markup("StrikeOut")), "1 0 0 RG\n0.7 w\n0 14.2 m 100 14.2 l S\n");

    const std::string squiggly = generated(markup("Squiggly"));
    EXPECT_TRUE(squiggly.starts_with("1 0 0 RG\n0.5 w 1 j\n0 11.5 m\n2.5 10 l\n5 11.5 l\n"));
    EXPECT_TRUE(squiggly.ends_with("100 11.5 l\nS\n"));
    EXPECT_EQ(std::count(squiggly.begin(), squiggly.end(), '\n'), 2 + 41 + 1);

    const std::string two = generated(
        markup("Highlight", {0, 20, 100, 20, 0, 10, 100, 10, 0, 40, 50, 40, 0, 30, 50, 30}));
    EXPECT_EQ(std::count(two.begin(), two.end(), 'f'), 2);
    EXPECT_NE(two.find("1 0 0 rg\n0 40 m"), std::string::npos);
}

TEST(TextMarkup, SmallRunsAndZeroLengthBaseLines) {
    const std::string thin = generated(markup("Squiggly", {0, 2, 15, 2, 0, 0, 15, 0}));
    EXPECT_TRUE(thin.starts_with("1 0 0 RG\n0.5 w 1 j\n0 1.5 m\n1.5 0 l\n")) << thin;
    EXPECT_EQ(generated(markup("Underline", {0, 2, 10, 2, 0, 0, 10, 0})),
              "1 0 0 RG\n0.5 w\n0 0.16 m 10 0.16 l S\n");
    EXPECT_EQ(generated(markup("Squiggly", {5, 10, 5, 10, 5, 0, 5, 0})),
              "1 0 0 RG\n0.5 w 1 j\n5 1.5 m\n5 0 l\nS\n");
}

TEST(TextMarkup, DeclinesUnusableQuadPointsAndMissingColour) {
    const double inf = std::numeric_limits<double>::infinity();
    cos::Dictionary with_name = markup("Highlight");
    with_name.set("QuadPoints", cos::Object::array({cos::Object::name("x")}));
    cos::Dictionary no_colour = markup("Underline");
    no_colour.remove("C");
    const cos::Dictionary cases[] = {
        markup("Highlight", {0, 20, 100, 20, 0, 10, 100, 10, 1, 2, 3, 4}),
        markup("Highlight", {}),
        markup("Underline", {0, 20, 100, 20, 0, 10, inf, 10}),
        with_name,
        no_colour,
    };
    for (const auto& dict : cases) EXPECT_EQ(generated(dict), "<none>");
}

cos::Dictionary square(std::initializer_list<double> rect = {0, 0, 100, 50}) {
    cos::Dictionary d = comment("Square", rect);
    d.set("C", reals({0, 0, 1}));
    d.set("BS", cos::Object::dictionary([] {
              cos::Dictionary bs;
              bs.set("W", cos::Object::integer(2));
              return bs;
          }()));
    return d;
}

TEST(Shapes, SquaresAndCircles) {
    cos::Dictionary plain = square();
    EXPECT_EQ(generated(plain), "0 0 1 RG\n2 w\n1 1 98 48 re\nS\n");
    cos::Dictionary filled = square();
    filled.set("IC", reals({1, 1, 0}));
    EXPECT_EQ(generated(filled), "1 1 0 rg\n0 0 1 RG\n2 w\n1 1 98 48 re\nB\n");
    filled.set("BS", cos::Object::dictionary([] {
                   cos::Dictionary bs;
                   bs.set("W", cos::Object::integer(0));
                   return bs;
               }()));
    EXPECT_EQ(generated(filled), "1 1 0 rg\n0 0 1 RG\n0 w\n0 0 100 50 re\nf\n");

    cos::Dictionary empty = comment("Square", {0, 0, 100, 50});
    EXPECT_EQ(generated(empty), "");
    empty.set("CA", cos::Object::real(0.5));
    EXPECT_EQ(generated(empty), "/GS0 gs\n");

    cos::Dictionary circle = comment("Circle", {0, 0, 20, 10});
    circle.set("IC", reals({1, 0, 0}));
    circle.set("BS", cos::Object::dictionary([] {
                   cos::Dictionary bs;
                   bs.set("W", cos::Object::integer(0));
                   return bs;
               }()));
    EXPECT_EQ(generated(circle), "1 0 0 rg\n" + ellipse_path(0, 0, 20, 10) + "f\n");

    // An interior colour that is not a number leaves the shape unfilled rather than
    // writing a non-number into the content.
    cos::Dictionary bad_interior = square();
    bad_interior.set("IC", reals({std::nan(""), 0, 0}));
    EXPECT_EQ(generated(bad_interior), "0 0 1 RG\n2 w\n1 1 98 48 re\nS\n");
}

cos::Dictionary line(std::optional<cos::Object> endings = std::nullopt) {
    cos::Dictionary d = comment("Line", {0, 0, 120, 20});
    d.set("C", reals({1, 0, 0}));
    d.set("L", reals({10, 10, 110, 10}));
    if (endings) d.set("LE", *endings);
    return d;
}

TEST(Shapes, LinesWithEndings) {
    EXPECT_EQ(generated(line()), "1 0 0 RG\n1 0 0 rg\n1 w 1 J 1 j\n10 10 m 110 10 l S\n[] 0 d\n");

    std::string arrows;
    ASSERT_TRUE(line_ending_path(arrows, "OpenArrow", {10, 10}, {110, 10}, 1));
    ASSERT_TRUE(line_ending_path(arrows, "ClosedArrow", {110, 10}, {10, 10}, 1));
    cos::Dictionary filled = line(names({"OpenArrow", "ClosedArrow"}));
    filled.set("IC", reals({0, 1, 0}));
    EXPECT_EQ(generated(filled),
              "1 0 0 RG\n0 1 0 rg\n1 w 1 J 1 j\n10 10 m 110 10 l S\n[] 0 d\n" + arrows);

    cos::Dictionary dashed = line();
    dashed.set("BS", cos::Object::dictionary([] {
                   cos::Dictionary bs;
                   bs.set("S", cos::Object::name("D"));
                   bs.set("D", reals({4, 2}));
                   return bs;
               }()));
    EXPECT_EQ(generated(dashed),
              "1 0 0 RG\n1 0 0 rg\n1 w 1 J 1 j\n[4 2] 0 d\n10 10 m 110 10 l S\n[] 0 d\n");

    cos::Dictionary no_colour = line();
    no_colour.remove("C");
    cos::Dictionary inf_line = line();
    inf_line.set("L", reals({10, 10, std::numeric_limits<double>::infinity(), 10}));
    const cos::Dictionary declined[] = {
        line(cos::Object::name("OpenArrow")),
        line(names({"OpenArrow"})),
        line(names({"OpenArrow", "Foo"})),
        no_colour,
        inf_line,
    };
    for (const auto& dict : declined) EXPECT_EQ(generated(dict), "<none>");
}

cos::Dictionary poly(std::string_view kind, std::initializer_list<double> vertices) {
    cos::Dictionary d = comment(kind, {0, 0, 100, 100});
    d.set("Vertices", reals(vertices));
    return d;
}

TEST(Shapes, PolygonsAndPolylines) {
    cos::Dictionary bare = poly("Polygon", {0, 0, 10, 0, 10, 10});
    EXPECT_EQ(generated(bare), "0 0 m\n10 0 l\n10 10 l\nh\nn\n");

    cos::Dictionary dashed = bare;
    dashed.set("C", reals({0, 0, 0}));
    dashed.set("IC", reals({1, 1, 0}));
    dashed.set("BS", cos::Object::dictionary([] {
                   cos::Dictionary bs;
                   bs.set("S", cos::Object::name("D"));
                   bs.set("D", reals({4, 2}));
                   return bs;
               }()));
    EXPECT_EQ(generated(dashed),
              "1 1 0 rg\n0 0 0 RG\n1 w 1 J 1 j\n[4 2] 0 d\n0 0 m\n10 0 l\n10 10 l\nh\nB\n");

    cos::Dictionary open = poly("PolyLine", {0, 0, 10, 0, 10, 10});
    open.set("C", reals({0, 0, 0}));
    open.set("IC", reals({1, 1, 0}));
    EXPECT_EQ(generated(open), "0 0 0 RG\n1 w 1 J 1 j\n0 0 m\n10 0 l\n10 10 l\nS\n");

    open.set("LE", names({"None", "ClosedArrow"}));
    std::string arrow;
    ASSERT_TRUE(line_ending_path(arrow, "ClosedArrow", {10, 10}, {10, 0}, 1));
    EXPECT_EQ(generated(open),
              "0 0 0 RG\n1 w 1 J 1 j\n0 0 m\n10 0 l\n10 10 l\nS\n[] 0 d\n1 1 0 rg\n" + arrow);
    open.remove("IC");
    EXPECT_NE(generated(open).find("[] 0 d\n0 0 0 rg\n"), std::string::npos);
    open.remove("C");
    EXPECT_EQ(generated(open), "<none>");

    for (const auto& dict :
         {poly("Polygon", {0, 0, 10, 0, 10}), poly("Polygon", {0, 0}),
          poly("PolyLine", {0, 0, std::numeric_limits<double>::infinity(), 0})}) {
        EXPECT_EQ(generated(dict), "<none>");
    }
}

TEST(Shapes, CloudyPolygonArcSizeFollowsIntensity) {
    const std::vector<Point> triangle{{0, 0}, {60, 0}, {60, 60}};
    const auto cloudy = [](std::optional<double> intensity) {
        cos::Dictionary d = poly("Polygon", {0, 0, 60, 0, 60, 60});
        d.set("C", reals({0, 0, 0}));
        cos::Dictionary be;
        be.set("S", cos::Object::name("C"));
        if (intensity) be.set("I", cos::Object::real(*intensity));
        d.set("BE", cos::Object::dictionary(be));
        return generated(d);
    };
    const std::string head = "0 0 0 RG\n1 w 1 J 1 j\n";
    EXPECT_EQ(cloudy(std::nullopt), head + cloud_path(triangle, 7.5) + "S\n");
    EXPECT_EQ(cloudy(2), head + cloud_path(triangle, 15) + "S\n");
    EXPECT_EQ(cloudy(5), head + cloud_path(triangle, 15) + "S\n");
}

cos::Dictionary ink(cos::Object list) {
    cos::Dictionary d = comment("Ink", {0, 0, 30, 30});
    d.set("C", reals({0, 0, 0}));
    d.set("InkList", std::move(list));
    return d;
}

TEST(Ink, StrokesDotsAndSmoothedCurves) {
    const std::string head = "0 0 0 RG\n1 w 1 J 1 j\n";
    EXPECT_EQ(generated(ink(cos::Object::array({reals({10, 10, 20, 20})}))),
              head + "10 10 m\n20 20 l\nS\n");
    EXPECT_EQ(generated(ink(cos::Object::array({reals({5, 5})}))), head + "5 5 m\n5.01 5 l\nS\n");
    EXPECT_EQ(generated(ink(cos::Object::array({reals({}), reals({1, 2, 3, 4})}))),
              head + "1 2 m\n3 4 l\nS\n");
    EXPECT_EQ(generated(ink(cos::Object::array({reals({1, 2, 3})}))),
              head + "1 2 m\n1.01 2 l\nS\n");
    EXPECT_EQ(generated(ink(cos::Object::array({reals({0, 0, 10, 0, 20, 0})}))),
              head + "0 0 m\n" + smooth_path_text({{0, 0}, {10, 0}, {20, 0}}) + "S\n");
    EXPECT_EQ(generated(ink(cos::Object::array({}))), head);

    cos::Dictionary no_colour = ink(cos::Object::array({reals({1, 2, 3, 4})}));
    no_colour.remove("C");
    const cos::Dictionary declined[] = {
        ink(cos::Object::array(
            {cos::Object::array({cos::Object::integer(1), cos::Object::integer(2),
                                 cos::Object::name("A"), cos::Object::integer(4)})})),
        ink(reals({5, 6})),
        ink(cos::Object::reference(5, 0)),
        ink(cos::Object::array({reals({1, std::numeric_limits<double>::infinity()})})),
        no_colour,
    };
    for (const auto& dict : declined) EXPECT_EQ(generated(dict), "<none>");
}

TEST(SmallKinds, NotesAndAttachmentsAreIconsInATwentyPointBox) {
    cos::Dictionary note = comment("Text", {100, 100, 300, 300});
    const auto form = generate_appearance(note);
    ASSERT_NE(form_stream(form), nullptr);
    EXPECT_EQ(*form_stream(form)->dict.get("BBox"), reals({0, 0, 20, 20}));
    EXPECT_EQ(content_of(form), note_icon_content("Note", {1, 0.82, 0}));

    note.set("Name", cos::Object::name("Comment"));
    note.set("C", reals({0, 0, 1}));
    EXPECT_EQ(generated(note), note_icon_content("Comment", {0, 0, 1}));
    note.set("Name", cos::PdfString::literal("Comment"));
    EXPECT_EQ(generated(note), note_icon_content("Note", {0, 0, 1}));
    note.set("CA", cos::Object::real(0.5));
    EXPECT_EQ(generated(note), "/GS0 gs\n" + note_icon_content("Note", {0, 0, 1}));

    cos::Dictionary attachment = comment("FileAttachment", {0, 0, 5, 5});
    EXPECT_EQ(generated(attachment), attachment_icon_content("PushPin", {0, 0.47, 0.84}));
    attachment.set("Name", cos::Object::name("Paperclip"));
    EXPECT_EQ(generated(attachment), attachment_icon_content("Paperclip", {0, 0.47, 0.84}));
}

TEST(SmallKinds, CaretsAndRedactionOutlines) {
    EXPECT_EQ(generated(comment("Caret", {0, 0, 10, 20})),
              "0 0.47 0.84 rg\n0 0 m 4 4 5 15 5 20 c 5 15 6 4 10 0 c h f\n");
    cos::Dictionary redact = comment("Redact", {0, 0, 100, 30});
    redact.set("QuadPoints", reals(kRun));
    EXPECT_EQ(generated(redact), "0.89 0.13 0.13 RG\n1 w\n0 20 m 100 20 l 100 10 l 0 10 l h S\n");
    redact.remove("QuadPoints");
    EXPECT_EQ(generated(redact), "<none>");
}

TEST(MeasurementLabel, CentredNearTheTopOfMeasuringShapes) {
    cos::Dictionary measured = comment("Line", {0, 0, 100, 40});
    measured.set("C", reals({0, 0, 0}));
    measured.set("L", reals({0, 20, 100, 20}));
    measured.set("Measure", cos::Object::dictionary({}));
    measured.set("OVMeasureValue", cos::PdfString::literal("25 mm"));
    const auto form = generate_appearance(measured);
    const std::string content = content_of(form);
    const double x = (100 - text_width("25 mm", 10)) * 0.5;
    EXPECT_TRUE(content.ends_with("0 0 0 rg\nBT /Helv 10 Tf " + format_number(x) +
                                  " 28 Td (25 mm) Tj ET\n"))
        << content;
    const cos::Dictionary* resources = form_stream(form)->dict.get("Resources")->as_dictionary();
    ASSERT_NE(resources->get("Font"), nullptr);

    measured.remove("C");
    measured.set("L", reals({0, 20, 100, 20}));
    EXPECT_EQ(generated(measured), "<none>");  // a line needs its colour

    cos::Dictionary polygon = poly("Polygon", {0, 0, 100, 0, 100, 40});
    const auto label_of = [&](cos::Object value) {
        polygon.set("OVMeasureValue", std::move(value));
        return generated(polygon);
    };
    EXPECT_NE(label_of(cos::PdfString::literal("3 m\xb2")).find("0 0.47 0.84 rg\nBT"),
              std::string::npos);
    EXPECT_NE(label_of(cos::PdfString::literal(std::string(256, 'x'))).find("Tj ET"),
              std::string::npos);
    EXPECT_EQ(label_of(cos::PdfString::literal(std::string(257, 'x'))),
              "0 0 m\n100 0 l\n100 40 l\nh\nn\n");
    EXPECT_EQ(label_of(cos::Object::name("25mm")), "0 0 m\n100 0 l\n100 40 l\nh\nn\n");
    EXPECT_NE(label_of(cos::encode_text_string("\xce\xb1 = 2")).find("(? = 2) Tj"),
              std::string::npos);

    cos::Dictionary square_with_value = square();
    square_with_value.set("OVMeasureValue", cos::PdfString::literal("5"));
    EXPECT_EQ(generated(square_with_value).find("BT"), std::string::npos);
}

}  // namespace
}  // namespace kv::annot
