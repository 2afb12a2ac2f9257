#include <gtest/gtest.h>

#include <string>

#include "annot/appearance/generator.h"
#include "text_fixtures.h"

namespace kv::annot {
namespace {

using testing::dict;
using testing::name;
using testing::numbers;
using testing::text;

class StampKindsTest : public testing::FallbackFacesTest {};

std::string content_of(const cos::Object& form) {
    const auto data = form.as_stream()->decoded_data_default();
    return data ? std::string(data->begin(), data->end()) : "<undecodable>";
}

cos::Dictionary stamp(std::initializer_list<double> rect,
                      std::initializer_list<std::pair<std::string_view, cos::Object>> extra) {
    cos::Dictionary d = dict({{"Subtype", name("Stamp")}, {"Rect", numbers(rect)}});
    for (const auto& [k, v] : extra) d.set(k, v);
    return d;
}

std::string generated(const cos::Dictionary& d) {
    auto form = generate_appearance(d);
    return form ? content_of(*form) : "<declined>";
}

const cos::Object* form_entry(const std::optional<cos::Object>& form, std::string_view key) {
    return form ? form->as_stream()->dict.get(key) : nullptr;
}

const cos::Object kTrue = cos::Object::boolean(true);
const cos::Object kFalse = cos::Object::boolean(false);

TEST_F(StampKindsTest, Outlines) {
    cos::Array contours;
    contours.push_back(numbers({0, 0, 1, 0, 1, 1}));
    EXPECT_EQ(generated(stamp({100, 100, 200, 150}, {{"OVOutline", cos::Object::array(contours)}})),
              "0 0 0 rg\n100 100 m\n200 100 l\n200 150 l\nh\nf*\n");
    // Four numbers make an open contour; a trailing odd number and non-numbers are dropped.
    cos::Array mixed;
    mixed.push_back(numbers({0, 0, 0.5, 1, 0.25}));
    mixed.push_back(name("x"));
    cos::Array with_name;
    with_name.push_back(testing::num(1));
    with_name.push_back(name("skip"));
    with_name.push_back(testing::num(0));
    mixed.push_back(cos::Object::array(with_name));
    EXPECT_EQ(generated(stamp({100, 100, 200, 150}, {{"OVOutline", cos::Object::array(mixed)},
                                                     {"C", numbers({1, 0, 0})}})),
              "1 0 0 rg\n100 100 m\n150 150 l\n200 100 m\nf*\n");
    // Not an array: the other rules apply (here nothing else is there).
    EXPECT_EQ(generated(stamp({100, 100, 200, 150}, {{"OVOutline", name("None")}})), "<declined>");
}

TEST_F(StampKindsTest, Pictures) {
    const cos::Object pic = cos::Object::reference(12, 0);
    auto image = generate_appearance(
        stamp({10, 20, 110, 70}, {{"OVPicture", pic}, {"OVPictureImage", kTrue}}));
    ASSERT_TRUE(image);
    EXPECT_EQ(content_of(*image), "q 100 0 0 50 10 20 cm /Pic Do Q\n");
    const cos::Dictionary* res = form_entry(image, "Resources")->as_dictionary();
    EXPECT_EQ(*res->get("XObject")->as_dictionary()->get("Pic"), pic);
    EXPECT_EQ(form_entry(image, "Matrix"), nullptr);

    EXPECT_EQ(generated(stamp({10, 20, 110, 70}, {{"OVPicture", pic},
                                                  {"OVPictureImage", kFalse},
                                                  {"OVPictureSize", numbers({200, 100})}})),
              "q 0.5 0 0 0.5 10 20 cm /Pic Do Q\n");
    for (const cos::Object& bad_size :
         {numbers({200}), numbers({200, 0}), numbers({-1, 5}), name("x")}) {
        EXPECT_EQ(
            generated(stamp({10, 20, 110, 70}, {{"OVPicture", pic}, {"OVPictureSize", bad_size}})),
            "<declined>");
    }
    EXPECT_EQ(generated(stamp({10, 20, 110, 70}, {{"OVPicture", pic}})), "<declined>");

    struct Turn {
        std::int64_t angle;
        cos::Object matrix;
    } turns[] = {
        {90, numbers({0, 1, -1, 0, 0, 0})},
        {180, numbers({-1, 0, 0, -1, 0, 0})},
        {270, numbers({0, -1, 1, 0, 0, 0})},
        {-90, numbers({0, -1, 1, 0, 0, 0})},
    };
    for (const Turn& t : turns) {
        auto turned = generate_appearance(
            stamp({10, 20, 110, 70}, {{"OVPicture", pic},
                                      {"OVPictureImage", kTrue},
                                      {"OVPictureRotate", cos::Object::integer(t.angle)}}));
        ASSERT_TRUE(form_entry(turned, "Matrix")) << t.angle;
        EXPECT_EQ(*form_entry(turned, "Matrix"), t.matrix) << t.angle;
    }
    // A drawing that is not an image is never turned.
    auto drawing = generate_appearance(
        stamp({10, 20, 110, 70}, {{"OVPicture", pic},
                                  {"OVPictureSize", numbers({200, 100})},
                                  {"OVPictureRotate", cos::Object::integer(90)}}));
    ASSERT_TRUE(drawing);
    EXPECT_EQ(form_entry(drawing, "Matrix"), nullptr);
}

TEST_F(StampKindsTest, FillAndSignMarks) {
    struct Case {
        std::string_view mark;
        std::string content;
    } cases[] = {
        {"OVCheck", "0 0 0 RG\n1.2 w 1 J 1 j\n3 5 m 8 2 l 17.6 8.5 l S\n"},
        {"OVCross", "0 0 0 RG\n1.2 w 1 J\n3.6 1.8 m 16.4 8.2 l 3.6 8.2 m 16.4 1.8 l S\n"},
        {"OVLine", "0 0 0 RG\n2 w 1 J\n0 5 m 20 5 l S\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(generated(stamp({0, 0, 20, 10}, {{"Name", name(c.mark)}})), c.content);
    }
    const std::string dot =
        generated(stamp({0, 0, 20, 10}, {{"Name", name("OVDot")}, {"C", numbers({0, 0, 1})}}));
    EXPECT_EQ(dot.rfind("0 0 1 rg\n13 5 m\n", 0), 0u) << dot;
    EXPECT_EQ(dot.substr(dot.size() - 4), "h\nf\n");
    // A thin line is at least half a point wide.
    EXPECT_EQ(generated(stamp({0, 0, 20, 0.1}, {{"Name", name("OVLine")}})),
              "0 0 0 RG\n0.5 w 1 J\n0 0.05 m 20 0.05 l S\n");
    // The frame finishes marks: its graphics state comes first.
    EXPECT_EQ(
        generated(stamp({0, 0, 20, 10}, {{"Name", name("OVLine")}, {"CA", testing::num(0.5)}}))
            .rfind("/GS0 gs\n0 0 0 RG\n", 0),
        0u);
}

TEST_F(StampKindsTest, StandardStampsNeedTheirFlagAndAKnownName) {
    EXPECT_EQ(generated(stamp({0, 0, 200, 50}, {{"Name", name("Approved")}})), "<declined>");
    EXPECT_EQ(generated(stamp({0, 0, 200, 50}, {{"Name", name("Approved")}, {"OVStamp", kFalse}})),
              "<declined>");
    EXPECT_EQ(generated(stamp({0, 0, 200, 50}, {{"Name", name("Foo")}, {"OVStamp", kTrue}})),
              "<declined>");
    EXPECT_EQ(generated(stamp({0, 0, 200, 50}, {{"OVStamp", kTrue}})), "<declined>");
    EXPECT_EQ(
        generated(stamp({0, 0, 200, 50}, {{"Name", name("OVTypedSignature")}, {"OVStamp", kTrue}})),
        "<declined>");

    const std::string green =
        generated(stamp({0, 0, 200, 50}, {{"Name", name("Approved")}, {"OVStamp", kTrue}}));
    EXPECT_NE(green.find("\n0.13 0.55 0.13 RG\n"), std::string::npos) << green;
    const std::string black = generated(
        stamp({0, 0, 200, 50},
              {{"Name", name("Approved")}, {"OVStamp", kTrue}, {"C", numbers({0, 0, 0})}}));
    EXPECT_NE(black.find("\n0 0 0 RG\n"), std::string::npos);
    const std::string red =
        generated(stamp({0, 0, 200, 50}, {{"Name", name("OVVoid")}, {"OVStamp", kTrue}}));
    EXPECT_NE(red.find("\n0.8 0.1 0.1 RG\n"), std::string::npos);
    const std::string orange =
        generated(stamp({0, 0, 200, 50}, {{"Name", name("OVSignHere")}, {"OVStamp", kTrue}}));
    EXPECT_EQ(orange.rfind("0.85 0.35 0.05 rg\n0.85 0.35 0.05 RG\n", 0), 0u);
    const std::string blue =
        generated(stamp({0, 0, 200, 50}, {{"Name", name("OVDynRevised")}, {"OVStamp", kTrue}}));
    EXPECT_NE(blue.find("\n0.1 0.3 0.7 RG\n"), std::string::npos);

    // The stamp writes its own graphics state; the frame's is not repeated.
    const std::string faint = generated(stamp(
        {0, 0, 200, 50}, {{"Name", name("Draft")}, {"OVStamp", kTrue}, {"CA", testing::num(0.5)}}));
    EXPECT_EQ(faint.rfind("/GS0 gs\n0.892", 0), 0u) << faint;
    EXPECT_EQ(faint.find("/GS0 gs", 1), std::string::npos);

    // The by-line is drawn under the label.
    const std::string by = generated(
        stamp({0, 0, 200, 50},
              {{"Name", name("Approved")}, {"OVStamp", kTrue}, {"OVByLine", text("By Ann")}}));
    EXPECT_NE(by.find("(By Ann) Tj\nET\n"), std::string::npos) << by;
}

TEST_F(StampKindsTest, TurnedStandardStamps) {
    auto turned = [](std::int64_t angle, std::initializer_list<double> rect) {
        return generate_appearance(stamp(rect, {{"Name", name("Approved")},
                                                {"OVStamp", kTrue},
                                                {"OVStampRotate", cos::Object::integer(angle)}}));
    };
    struct Case {
        std::int64_t angle;
        cos::Object box;
        cos::Object matrix;
    } cases[] = {
        {90, numbers({0, 0, 80, 30}), numbers({0, 1, -1, 0, 30, 0})},
        {180, numbers({0, 0, 30, 80}), numbers({-1, 0, 0, -1, 30, 80})},
        {270, numbers({0, 0, 80, 30}), numbers({0, -1, 1, 0, 0, 80})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        auto form = turned(c.angle, {0, 0, 30, 80});
        ASSERT_TRUE(form);
        EXPECT_EQ(*form_entry(form, "BBox"), c.box);
        EXPECT_EQ(*form_entry(form, "Matrix"), c.matrix);
    }
    auto upright = turned(0, {10, 10, 40, 90});
    ASSERT_TRUE(upright);
    EXPECT_EQ(*form_entry(upright, "BBox"), numbers({10, 10, 40, 90}));
    EXPECT_EQ(form_entry(upright, "Matrix"), nullptr);
    EXPECT_FALSE(turned(90, {0, 0, 0.5, 80}));
}

TEST_F(StampKindsTest, OverflowingRectangleIsDeclined) {
    cos::Array contours;
    contours.push_back(numbers({0, 0, 1, 1}));
    EXPECT_EQ(
        generated(stamp({-1.7e308, 0, 1.7e308, 10}, {{"OVOutline", cos::Object::array(contours)}})),
        "<declined>");
    EXPECT_EQ(generated(stamp({-1.7e308, 0, 1.7e308, 10}, {{"Name", name("OVCheck")}})),
              "<declined>");
}

}  // namespace
}  // namespace kv::annot
