#include "annot/appearance/params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kv::annot {
namespace {

cos::Dictionary with(std::string_view key, cos::Object value) {
    cos::Dictionary d;
    d.set(key, std::move(value));
    return d;
}

cos::Object reals(std::initializer_list<double> values) {
    cos::Array a;
    for (double v : values) a.push_back(cos::Object::real(v));
    return cos::Object::array(std::move(a));
}

TEST(Rotation, ReducesToQuarterTurns) {
    const std::pair<cos::Object, std::int64_t> cases[] = {
        {cos::Object::integer(90), 90},
        {cos::Object::integer(450), 90},
        {cos::Object::integer(45), 0},
        {cos::Object::integer(359), 270},
        {cos::Object::integer(-90), 270},
        {cos::Object::integer(-1), 270},
        {cos::Object::real(180.0), 180},
        {cos::Object::real(90.5), 0},
        {cos::Object::name("R90"), 0},
        {cos::Object::real(std::nan("")), 0},
        {cos::Object::real(std::numeric_limits<double>::infinity()), 0},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(stamp_rotation(with("OVStampRotate", value)), expected);
        EXPECT_EQ(picture_rotation(with("OVPictureRotate", value)), expected);
    }
    EXPECT_EQ(stamp_rotation({}), 0);
    EXPECT_EQ(stamp_rotation(with("OVPictureRotate", cos::Object::integer(90))), 0);
}

TEST(BorderWidth, ReadsBorderStyleThenBorderArray) {
    const auto bs = [](cos::Dictionary style) { return cos::Object::dictionary(std::move(style)); };
    cos::Dictionary dashed_with_border = with("BS", bs(with("S", cos::Object::name("D"))));
    dashed_with_border.set("Border", reals({0, 0, 3}));
    cos::Array border_with_dash = {
        cos::Object::integer(0), cos::Object::integer(0), cos::Object::integer(2),
        cos::Object::array({cos::Object::integer(3), cos::Object::integer(2)})};
    cos::Dictionary referenced = with("BS", cos::Object::reference(9, 0));
    referenced.set("Border", reals({0, 0, 4}));

    const std::pair<cos::Dictionary, double> cases[] = {
        {with("BS", bs(with("W", cos::Object::integer(0)))), 0},
        {with("BS", bs(with("W", cos::Object::integer(-2)))), 0},
        {with("BS", bs(with("W", cos::Object::real(2.5)))), 2.5},
        {dashed_with_border, 3},
        {with("Border", cos::Object::array(border_with_dash)), 1},
        {with("Border", reals({0, 0})), 1},
        {with("Border", reals({0, 0, -1})), 0},
        {referenced, 4},
        {{}, 1},
    };
    for (const auto& [dict, expected] : cases) EXPECT_EQ(border_width(dict), expected);
}

TEST(LineEndingName, NeedsValidUtf8AndAKnownName) {
    EXPECT_TRUE(is_line_ending_name("OpenArrow"));
    EXPECT_FALSE(is_line_ending_name("openarrow"));
    EXPECT_FALSE(is_line_ending_name("\xff\xfe"));
}

}  // namespace
}  // namespace kv::annot
