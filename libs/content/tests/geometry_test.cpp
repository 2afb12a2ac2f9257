#include "content/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(TransformRectBounds, MapsCornersAndSkipsNan) {
    using kv::content::transform_rect_bounds;
    const kv::content::RectValues r = transform_rect_bounds({0, 1, -1, 0, 10, 0}, {0, 0, 2, 1});
    EXPECT_EQ(r, (kv::content::RectValues{9, 0, 10, 2}));
    const double nan = std::nan("");
    const double big = std::numeric_limits<double>::max();
    EXPECT_EQ(transform_rect_bounds({1, 0, 0, 1, 0, 0}, {nan, nan, nan, nan}),
              (kv::content::RectValues{big, big, -big, -big}));
    // One NaN x leaves the other x corners in charge.
    EXPECT_EQ(transform_rect_bounds({1, 0, 0, 1, 0, 0}, {nan, 0, 5, 5}),
              (kv::content::RectValues{5, 0, 5, 5}));
}
