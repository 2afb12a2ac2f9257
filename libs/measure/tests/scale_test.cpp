#include "measure/scale.h"

#include <gtest/gtest.h>

#include <cmath>

#include "measure/tests/fixtures.h"

namespace kv::measure {
namespace {

std::string fmt_entry(const std::string& unit, const std::string& rest) {
    return "[<< /Type /NumberFormat /U (" + unit + ") " + rest + " >>]";
}

// A Measure dictionary as object 4, read through a reference.
tl::expected<MeasureScale, MeasureError> read_text(const std::string& measure,
                                                   const std::string& extra = "") {
    const cos::Document doc = testing::one_page("", "4 0 obj " + measure + " endobj\n" + extra);
    return read_measure_scale(doc, cos::Object::reference(cos::ObjectId{4, 0}));
}

std::string measure_with(const std::string& x_rest, const std::string& more = "") {
    return "<< /Type /Measure /X " + fmt_entry("mm", x_rest) + " /D " + fmt_entry("mm", "/C 1") +
           " /A " + fmt_entry("mm^2", "/C 1") + " " + more + " >>";
}

TEST(MeasureScaleRead, NumberFormatsAndTheirRefusals) {
    struct Case {
        std::string measure;
        std::string error;  // empty: reads
        int precision = -1;
    };
    const std::string plain_x = fmt_entry("mm", "/C 2");
    const std::vector<Case> cases = {
        {measure_with("/C 2"), "", 2},
        {"<< /Subtype /GEO /X " + plain_x + " >>",
         "only rectilinear measurement scales are supported"},
        {"<< /X " + fmt_entry("mm", "/C 2") + " /D " + fmt_entry("mm", "/C 1 /F /R /D 1000") +
             " /A " + fmt_entry("mm^2", "/C 1") + " >>",
         "", 0},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /F /D /D 1000") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "", 3},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /F /T") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "fractional measurement formats are not supported yet"},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /D 100.0") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "", 2},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /D 10") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "", 1},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /D 100.5") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "", 2},
        {"<< /X " + plain_x + " /D " + fmt_entry("mm", "/C 1 /D 7") + " /A " +
             fmt_entry("mm^2", "/C 1") + " >>",
         "unsupported measurement precision"},
        {"<< /X [<< /U (mm) /C 1 >> << /U (cm) /C 1 >>] >>",
         "compound measurement units are not supported yet"},
        {"<< /X [] >>", "compound measurement units are not supported yet"},
        {"<< /X << /U (mm) /C 1 >> >>", "invalid measurement number format"},
        {"<< /X [(mm)] >>", "invalid number format dictionary"},
        {measure_with("/C 5 0 R"), "missing conversion factor"},
        {"<< /D " + fmt_entry("mm", "/C 1") + " >>", "measurement scale lacks a number format"},
        {measure_with("/C 2", "/Y " + fmt_entry("in", "/C 2")),
         "Y scale requires CYX for lengths and areas"},
        {"<< /X " + plain_x + " /D " + fmt_entry("m", "/C 1") + " /A " + fmt_entry("m^2", "/C 1") +
             " >>",
         "different coordinate and distance units are not supported yet"},
        {"<< /X " + fmt_entry("", "/C 2") + " /D " + fmt_entry("", "/C 1") + " /A " +
             fmt_entry("x", "/C 1") + " >>",
         "unit labels must be 1 to 24 printable characters"},
        {measure_with("/C 0"), "scale factors must be finite and between 1e-12 and 1e12"},
        {"(not a dictionary)", "invalid measure dictionary"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.measure);
        auto scale = read_text(c.measure, "5 0 obj 2 endobj\n");
        if (c.error.empty()) {
            ASSERT_TRUE(scale.has_value()) << scale.error().message();
            EXPECT_EQ(scale->precision, c.precision);
        } else {
            ASSERT_FALSE(scale.has_value());
            EXPECT_EQ(scale.error().message(), c.error);
        }
    }
}

TEST(MeasureScaleRead, FollowsReferencesAndCombinesYWithCyx) {
    auto scale =
        read_text("<< /X 5 0 R /Y " + fmt_entry("in", "/C 2") + " /CYX 0.5 /D " +
                      fmt_entry("mm", "/C 3") + " /A " + fmt_entry("sq", "/C 4") + " /R (1:100) >>",
                  "5 0 obj " + fmt_entry("mm", "/C 7") + " endobj\n");
    ASSERT_TRUE(scale.has_value()) << scale.error().message();
    EXPECT_EQ(scale->x, 7);
    EXPECT_EQ(scale->y, 1);
    EXPECT_EQ(scale->unit, "mm");
    EXPECT_EQ(scale->distance_factor, 3);
    EXPECT_EQ(scale->area_factor, 4);
    EXPECT_EQ(scale->area_unit, "sq");
    EXPECT_EQ(scale->ratio, "1:100");
}

TEST(MeasureScaleWrite, RoundTripsAndWritesOnlyWhatDiffers) {
    cos::Document doc;
    for (const MeasureScale& scale :
         {MeasureScale{0.5, 0.5, "mm", 1, 1, "mm^2", 0, "1 pt = 0.5 mm"},
          MeasureScale{2, 3, "ft", 1.5, 2.5, "ft^2", 3, ""}}) {
        auto dict = write_measure_dictionary(scale);
        ASSERT_TRUE(dict.has_value());
        EXPECT_EQ(dict->contains_key("Y"), scale.y != scale.x);
        EXPECT_EQ(dict->contains_key("CYX"), scale.y != scale.x);
        const cos::Dictionary* x = (*dict->get("X")->as_array())[0].as_dictionary();
        ASSERT_NE(x, nullptr);
        EXPECT_EQ(*x->get_name("F"), scale.precision == 0 ? "R" : "D");
        if (scale.precision == 0) {
            EXPECT_FALSE(x->contains_key("D"));
        } else {
            EXPECT_EQ(*x->get_integer("D"), 1000);
        }
        EXPECT_TRUE(x->get("C")->is_real());
        auto back = read_measure_scale(doc, cos::Object::dictionary(*dict));
        ASSERT_TRUE(back.has_value()) << back.error().message();
        EXPECT_EQ(*back, scale);
    }
    EXPECT_FALSE(write_measure_dictionary(MeasureScale{1, 1, "mm", 1, 1, "mm^2", 7, ""}));
}

TEST(MeasureScaleMake, FromFactorAndCalibration) {
    auto scale = calibrate_scale({0, 0}, {60, 80}, 50, "mm", 2);
    ASSERT_TRUE(scale.has_value());
    EXPECT_EQ(scale->x, 0.5);
    EXPECT_EQ(scale->y, 0.5);
    EXPECT_EQ(scale->ratio, "1 pt = 0.5 mm");
    EXPECT_EQ(scale->area_unit, "mm^2");
    EXPECT_EQ(scale_from_factor(2, "in", 2)->ratio, "1 pt = 2 in");
    EXPECT_EQ(scale_from_factor(0.35277777777777775, "mm", 2)->ratio,
              "1 pt = 0.35277777777777775 mm");
    EXPECT_TRUE(scale_from_factor(1, std::string(22, 'u'), 2).has_value());
    EXPECT_EQ(scale_from_factor(1, std::string(23, 'u'), 2).error().message(),
              "unit labels must be 1 to 24 printable characters");
    EXPECT_EQ(calibrate_scale({0, 0}, {0, 0}, 5, "mm", 2).error().message(),
              "calibration needs two distinct points");
    EXPECT_EQ(calibrate_scale({0, 0}, {1, 0}, 0, "mm", 2).error().message(),
              "calibration distance must be finite and positive");
    EXPECT_EQ(calibrate_scale({0, 0}, {2e9, 0}, 1, "mm", 2).error().message(),
              kGeometryLimitMessage);
    EXPECT_EQ(validate_scale(MeasureScale{1, 1, "mm", 1, 1, "mm^2", 2, "a\nb"}).error().message(),
              "invalid scale ratio");
    EXPECT_EQ(validate_scale(MeasureScale{1, 1, "  ", 1, 1, "mm^2", 2, ""}).error().message(),
              "unit labels must be 1 to 24 printable characters");
}

TEST(MeasureCompute, LengthsAreasAnglesAndLabels) {
    const MeasureScale unit_scale{1, 1, "pt", 1, 1, "pt^2", 2, ""};
    auto line = compute_measurement(MeasurementKind::Distance, {{0, 0}, {3, 4}}, unit_scale);
    ASSERT_TRUE(line.has_value());
    EXPECT_EQ(line->length, 5);
    EXPECT_EQ(line->area, 0);
    EXPECT_EQ(line->delta_x, 3);
    EXPECT_EQ(line->delta_y, 4);
    EXPECT_DOUBLE_EQ(line->angle, 53.13010235415598);
    EXPECT_EQ(line->label, "5.00 pt");

    const std::vector<Point> square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Point> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (const auto& points : {square, clockwise}) {
        auto area = compute_measurement(MeasurementKind::Area, points, unit_scale);
        ASSERT_TRUE(area.has_value());
        EXPECT_EQ(area->area, 1);
        EXPECT_EQ(area->length, 3);
        EXPECT_EQ(area->label, "1.00 pt^2");
    }
    const MeasureScale scaled{2, 3, "mm", 10, 0.5, "mm^2", 1, ""};
    auto area = compute_measurement(MeasurementKind::Area, square, scaled);
    EXPECT_EQ(area->value, 3);
    EXPECT_EQ(area->unit, "mm^2");

    struct Label {
        double value;
        std::uint8_t precision;
        const char* text;
    };
    for (const Label& l : {Label{0.125, 2, "0.12"}, Label{12.3456, 2, "12.35"}, Label{5, 0, "5"},
                           Label{1e9, 6, "1000000000.000000"}}) {
        EXPECT_EQ(format_fixed(l.value, l.precision), l.text);
    }

    std::vector<Point> many(kMaxMeasureVertices, Point{1e9, -1e9});
    EXPECT_TRUE(compute_measurement(MeasurementKind::Perimeter, many, unit_scale).has_value());
    many.push_back({0, 0});
    EXPECT_EQ(compute_measurement(MeasurementKind::Perimeter, many, unit_scale).error().message(),
              kGeometryLimitMessage);
    EXPECT_EQ(compute_measurement(MeasurementKind::Distance, {{0, 0}, {NAN, 0}}, unit_scale)
                  .error()
                  .message(),
              kGeometryLimitMessage);
}

}  // namespace
}  // namespace kv::measure
