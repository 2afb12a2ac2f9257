#include "desktop-ui/panels/page_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace desktop_ui {
namespace {

TEST(NearestInsertion, SlotsAndHalves) {
    const std::vector<PageSlot> slots{{0, {0, 0, 100, 140}}, {1, {120, 0, 220, 140}}};
    EXPECT_EQ(nearest_insertion_index({}, 0, 0), std::nullopt);
    EXPECT_EQ(nearest_insertion_index(slots, 10, 50), 0u);
    EXPECT_EQ(nearest_insertion_index(slots, 50, 50), 1u);  // on the centre line: after the page
    EXPECT_EQ(nearest_insertion_index(slots, 110, 50),
              1u);  // equal distance: the earlier slot, right half
    EXPECT_EQ(nearest_insertion_index(slots, 300, 50), 2u);
    const std::vector<PageSlot> odd{{4, view::ScreenRect::empty()}};
    // One slot is taken whatever its rectangle; an empty one has no centre to be left of.
    EXPECT_EQ(nearest_insertion_index(odd, 0, 0), 5u);
}

TEST(PagePoint, CornersRotationsAndZeroWidth) {
    const std::vector<view::ViewPage> pages{{{0, 0, 612, 792}, 612, 792, 0},
                                            {{10, 20, 602, 812}, 792, 592, 90}};
    const PagePicture flat{{100, 100, 406, 496}, 612, 792, 0};
    auto [x0, y0] = page_point_from_view(flat, pages, 0, 100, 100);
    EXPECT_DOUBLE_EQ(x0, 0);
    EXPECT_DOUBLE_EQ(y0, 792);
    auto [x1, y1] = page_point_from_view(flat, pages, 0, 406, 496);
    EXPECT_DOUBLE_EQ(x1, 612);
    EXPECT_DOUBLE_EQ(y1, 0);
    // Turned a half: the top-left of the picture is the page's bottom-right.
    const PagePicture half{{100, 100, 406, 496}, 612, 792, 180};
    auto [x2, y2] = page_point_from_view(half, pages, 0, 100, 100);
    EXPECT_DOUBLE_EQ(x2, 612);
    EXPECT_DOUBLE_EQ(y2, 0);
    const PagePicture thin{{100, 100, 100, 496}, 612, 792, 0};
    auto [x3, y3] = page_point_from_view(thin, pages, 0, 100, 100);
    EXPECT_TRUE(std::isfinite(x3) && std::isfinite(y3));
}

}  // namespace
}  // namespace desktop_ui
