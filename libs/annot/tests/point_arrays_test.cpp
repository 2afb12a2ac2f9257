#include "annot/point_arrays.h"

#include <gtest/gtest.h>

namespace kv::annot {
namespace {

cos::Object integers(std::initializer_list<std::int64_t> values) {
    cos::Array a;
    for (auto v : values) a.push_back(cos::Object::integer(v));
    return cos::Object::array(std::move(a));
}

cos::Object reals(std::initializer_list<double> values) {
    cos::Array a;
    for (double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

TEST(PointArrays, WritesRealsAndSkipsEmptyStrokesAndShortContours) {
    const cos::Array ink = ink_list_arrays({{{1, 2}, {3, 4}}, {}, {{5, 6}}});
    EXPECT_EQ(ink, (cos::Array{reals({1, 2, 3, 4}), reals({5, 6})}));
    // Whole numbers stay Reals: an Integer 10 would not equal the Real.
    EXPECT_NE(ink_list_arrays({{{10, 10}}})[0], integers({10, 10}));

    const cos::Array outline = outline_arrays({{{0, 0}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}}, {}});
    EXPECT_EQ(outline, (cos::Array{reals({0, 0, 1, 0, 1, 1})}));

    EXPECT_EQ(quads_to_numbers({{1, 2, 3, 4, 5, 6, 7, 8}, {9, 9, 9, 9, 9, 9, 9, 9}}).size(), 16u);
    EXPECT_EQ(pairs_to_points({1, 2, 3, 4}), (std::vector<Point>{{1, 2}, {3, 4}}));
    EXPECT_EQ(points_to_numbers({{1, 2}, {3, 4}}), (std::vector<double>{1, 2, 3, 4}));
}

TEST(PointArrays, ReadsInkStrokesAlignedWithTheirElements) {
    cos::Document document;
    const cos::ObjectId stroke = document.add_object(integers({8, 9, 10, 11}));
    const cos::Array ink_list = {
        integers({1, 2, 3, 4, 5}),
        cos::Object::integer(7),
        cos::Object::array(
            {cos::Object::name("X"), cos::Object::integer(8), cos::Object::integer(9)}),
        cos::Object::reference(stroke),
        cos::Object::reference(999, 0),
    };
    const auto strokes = read_ink_strokes(ink_list, document);
    ASSERT_EQ(strokes.size(), 5u);
    EXPECT_EQ(strokes[0], (Stroke{{1, 2}, {3, 4}}));
    EXPECT_TRUE(strokes[1].empty());
    EXPECT_EQ(strokes[2], (Stroke{{8, 9}}));
    EXPECT_EQ(strokes[3], (Stroke{{8, 9}, {10, 11}}));
    EXPECT_TRUE(strokes[4].empty());
}

}  // namespace
}  // namespace kv::annot
