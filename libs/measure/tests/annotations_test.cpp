#include "measure/annotations.h"

#include <gtest/gtest.h>

#include "measure/tests/fixtures.h"

namespace kv::measure {
namespace {

const MeasureScale kPoints{1, 1, "pt", 1, 1, "pt^2", 2, ""};

TEST(MeasureGeometry, KindsCountsAndBoundaries) {
    using K = MeasurementKind;
    struct Case {
        K kind;
        std::vector<Point> points;
        const char* error;  // null: valid
    };
    const std::vector<Case> cases = {
        {K::Distance, {{0, 0}, {1, 0}}, nullptr},
        {K::Distance, {{0, 0}, {1, 0}, {2, 0}}, "distance needs exactly two points"},
        {K::Distance, {{0, 0}, {0, 0}}, "adjacent measurement vertices must be distinct"},
        {K::Perimeter, {{0, 0}, {1, 0}}, nullptr},
        {K::Perimeter, {{0, 0}}, "perimeter needs at least two points"},
        {K::Area, {{0, 0}, {1, 0}}, "area needs at least three points"},
        // A closing point that repeats the first is set aside: a triangle.
        {K::Area, {{0, 0}, {10, 0}, {0, 10}, {0, 0}}, nullptr},
        {K::Area, {{0, 0}, {10, 0}, {0, 0}}, nullptr},
        {K::Area, {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, "area boundary must not intersect itself"},
        // Touching at a vertex counts as crossing.
        {K::Area, {{0, 0}, {10, 0}, {5, 0}, {5, 5}}, "area boundary must not intersect itself"},
        {K::Area, {{0, 0}, {10, 0}, {20, 0}, {10, 5}}, nullptr},
        {K::Area, {{0, 0}, {1e9, 0}, {0, 1e9}}, nullptr},
        {K::Area, {{0, 0}, {1000000000.5, 0}, {0, 1e9}}, kGeometryLimitMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.points.size()) + " points, kind " +
                     std::string(measurement_kind_text(c.kind)));
        auto valid = validate_measurement_geometry(c.kind, c.points);
        if (c.error == nullptr) {
            EXPECT_TRUE(valid.has_value()) << valid.error().message();
        } else {
            ASSERT_FALSE(valid.has_value());
            EXPECT_EQ(valid.error().message(), c.error);
        }
    }
    std::vector<Point> path;
    for (std::size_t i = 0; i < kMaxMeasureVertices; ++i) path.push_back({double(i), 0});
    EXPECT_TRUE(validate_measurement_geometry(K::Perimeter, path));
    path.push_back({-1, 0});
    EXPECT_EQ(validate_measurement_geometry(K::Perimeter, path).error().message(),
              kGeometryLimitMessage);
}

MeasurementRequest request(MeasurementKind kind, std::vector<Point> points) {
    MeasurementRequest r;
    r.kind = kind;
    r.vertices = std::move(points);
    r.scale = kPoints;
    r.style.colour = annot::Rgb{0, 0, 1};
    return r;
}

std::vector<double> rect_of(const cos::Dictionary& dict) {
    return cos::number_array(*dict.get("Rect")->as_array());
}

TEST(MeasureAnnotations, EntriesByKindAndCaptionRoom) {
    cos::Document doc = testing::one_page();
    MeasurementRequest distance = request(MeasurementKind::Distance, {{100, 100}, {110, 100}});
    distance.label = "gap";
    distance.author = "Ann";
    auto first = build_measurement_annotation(doc, distance, {"m-1", std::nullopt});
    ASSERT_TRUE(first.has_value()) << first.error().message();
    auto area = build_measurement_annotation(
        doc, request(MeasurementKind::Area, {{0, 0}, {300, 0}, {300, 100}, {0, 0}}), {});
    ASSERT_TRUE(area.has_value()) << area.error().message();
    EXPECT_EQ(*area, *first + 1);

    auto line = open_measurement_annotation(doc, 0, *first);
    ASSERT_TRUE(line.has_value());
    const cos::Dictionary& d = line->dictionary;
    EXPECT_EQ(*d.get_name("Subtype"), "Line");
    EXPECT_EQ(*d.get_name("IT"), "LineDimension");
    EXPECT_EQ(read_text_entry(d, "OVMeasureValue"), "10.00 pt");
    EXPECT_EQ(read_text_entry(d, "Contents"), "10.00 pt");
    EXPECT_EQ(read_text_entry(d, "OVMeasureLabel"), "gap");
    EXPECT_EQ(read_text_entry(d, "Subj"), "distance");
    EXPECT_TRUE(d.contains_key("LE") && d.contains_key("Cap") && d.contains_key("CP"));
    EXPECT_TRUE(d.contains_key("AP"));
    // "10.00 pt" is 8 bytes: the caption needs 48 points about the centre 105.
    const std::vector<double> r = rect_of(d);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_DOUBLE_EQ(r[0], 81);
    EXPECT_DOUBLE_EQ(r[2], 129);

    auto polygon = open_measurement_annotation(doc, 0, *area);
    ASSERT_TRUE(polygon.has_value());
    EXPECT_EQ(*polygon->dictionary.get_name("IT"), "PolygonDimension");
    EXPECT_FALSE(polygon->dictionary.contains_key("LE"));
    EXPECT_FALSE(polygon->dictionary.contains_key("Cap"));
    EXPECT_EQ(cos::number_array(*polygon->dictionary.get("Vertices")->as_array()).size(), 8u);
    // Wider than its caption: the x range stays, the top rises by 16.
    const std::vector<double> wide = rect_of(polygon->dictionary);
    EXPECT_LT(wide[0], 0);
    EXPECT_GT(wide[3], 116);

    auto saved = read_measurement_annotation(doc, d, MeasurementKind::Distance, 0, *first);
    ASSERT_TRUE(saved.has_value()) << saved.error().message();
    EXPECT_EQ(saved->name, "m-1");
    EXPECT_EQ(saved->author, "Ann");
    EXPECT_EQ(saved->label, "gap");
    EXPECT_EQ(saved->value.label, "10.00 pt");
    EXPECT_EQ(saved->scale, kPoints);
    auto saved_area =
        read_measurement_annotation(doc, polygon->dictionary, MeasurementKind::Area, 0, *area);
    ASSERT_TRUE(saved_area.has_value());
    EXPECT_EQ(saved_area->vertices.size(), 4u);
    EXPECT_EQ(saved_area->value.value, 15000);
}

TEST(MeasureAnnotations, RefusalsLeaveTheDocumentAlone) {
    cos::Document doc = testing::one_page();
    MeasurementRequest ok = request(MeasurementKind::Distance, {{0, 0}, {5, 0}});
    ok.label = std::string(512, 'l');
    EXPECT_TRUE(build_measurement_annotation(doc, ok, {}));
    const auto edited = doc.edited_objects().size();

    MeasurementRequest long_label = ok;
    long_label.label.clear();
    for (int i = 0; i < 171; ++i) long_label.label += "\xe2\x82\xac";  // 513 bytes, 171 characters
    MeasurementRequest long_author = ok;
    long_author.author = std::string(513, 'a');
    MeasurementRequest flat = request(MeasurementKind::Area, {{0, 0}, {10, 0}, {0, 0}});
    MeasurementRequest missing_page = ok;
    missing_page.page_index = 4;
    MeasurementRequest bad_scale = ok;
    bad_scale.scale.unit.clear();
    struct Case {
        MeasurementRequest request;
        const char* error;
    };
    for (const Case& c :
         {Case{long_label, "measurement label and author must be at most 512 bytes"},
          Case{long_author, "measurement label and author must be at most 512 bytes"},
          Case{flat, "measurement must have a positive length or area"},
          Case{bad_scale, "unit labels must be 1 to 24 printable characters"},
          Case{missing_page, "page 5 does not exist"}}) {
        auto built = build_measurement_annotation(doc, c.request, {});
        ASSERT_FALSE(built.has_value());
        EXPECT_EQ(built.error().message(), c.error);
    }
    EXPECT_EQ(doc.edited_objects().size(), edited);
}

TEST(MeasureAnnotations, ReadingRefusesBrokenEntries) {
    const cos::Document doc = testing::one_page(
        "/Annots [4 0 R << /Subtype /Line >> 9 0 R]",
        "4 0 obj << /Subtype /Line >> endobj\n5 0 obj (Ann) endobj\n9 0 obj 12 endobj\n");
    EXPECT_EQ(open_measurement_annotation(doc, 0, 1).error().message(),
              "inline measurement annotations cannot be edited yet");
    EXPECT_EQ(open_measurement_annotation(doc, 0, 2).error().message(),
              "invalid annotation dictionary");
    EXPECT_EQ(open_measurement_annotation(doc, 0, 3).error().message(),
              "measurement annotation does not exist");
    EXPECT_EQ(open_measurement_annotation(testing::one_page(), 0, 0).error().message(),
              "page has no annotations");

    auto measure = write_measure_dictionary(kPoints);
    ASSERT_TRUE(measure.has_value());
    auto with = [&](const std::string& key, cos::Object value) {
        cos::Dictionary dict;
        dict.set("Measure", cos::Object::dictionary(*measure));
        dict.set("T", cos::Object::reference(cos::ObjectId{5, 0}));
        if (!key.empty()) dict.set(key, std::move(value));
        return dict;
    };
    auto numbers = [](std::size_t count) {
        cos::Array array;
        for (std::size_t i = 0; i < count; ++i) array.push_back(cos::Object::integer(i % 7));
        return cos::Object::array(std::move(array));
    };
    struct Case {
        cos::Dictionary dict;
        MeasurementKind kind;
        const char* error;
    };
    cos::Dictionary no_scale;
    no_scale.set("L", numbers(4));
    const std::vector<Case> cases = {
        {no_scale, MeasurementKind::Distance, "measurement has no scale"},
        {with("Vertices", numbers(4)), MeasurementKind::Distance, "measurement has no vertices"},
        {with("L", cos::Object::integer(3)), MeasurementKind::Distance,
         "invalid measurement vertices"},
        {with("Vertices", numbers(4097)), MeasurementKind::Perimeter,
         "invalid measurement vertex count"},
        {with("Vertices", numbers(4098)), MeasurementKind::Perimeter,
         "invalid measurement vertex count"},
        {with("L", cos::Object::array({cos::Object::integer(0), cos::Object::name("x"),
                                       cos::Object::integer(1), cos::Object::integer(1)})),
         MeasurementKind::Distance, "invalid vertex"},
    };
    for (const Case& c : cases) {
        auto read = read_measurement_annotation(doc, c.dict, c.kind, 0, 0);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().message(), c.error);
    }
    auto read = read_measurement_annotation(
        doc,
        with("L", cos::Object::array({cos::Object::integer(0), cos::Object::integer(0),
                                      cos::Object::integer(3), cos::Object::integer(4)})),
        MeasurementKind::Distance, 2, 7);
    ASSERT_TRUE(read.has_value()) << read.error().message();
    EXPECT_EQ(read->author, "");  // an indirect /T does not count
    EXPECT_EQ(read->value.value, 5);
    EXPECT_EQ(read->annotation_index, 7u);
}

}  // namespace
}  // namespace kv::measure
