#include "desktop-ui/canvas/page_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace desktop_ui {
namespace {

PageGeometry letter(std::uint16_t rotation) {
    PageGeometry g{10, 20, 622, 812, 612, 792, rotation};
    if (rotation == 90 || rotation == 270) std::swap(g.width, g.height);
    return g;
}

PagePlacement placed(const PageGeometry& g, std::uint16_t view_rotation) {
    float w = g.width, h = g.height;
    if (view_rotation == 90 || view_rotation == 270) std::swap(w, h);
    return {{100, 50, 100 + w / 2, 50 + h / 2}, g.width, g.height, view_rotation};
}

TEST(PageGeometry, CornersWithoutRotation) {
    const auto g = letter(0);
    const auto p = placed(g, 0);
    const PagePoint tl = screen_to_page_point(p, g, {p.rect.x0, p.rect.y0});
    EXPECT_DOUBLE_EQ(tl.x, 10);
    EXPECT_DOUBLE_EQ(tl.y, 812);
    const PagePoint br = screen_to_page_point(p, g, {p.rect.x1, p.rect.y1});
    EXPECT_NEAR(br.x, 622, 1e-3);
    EXPECT_NEAR(br.y, 20, 1e-3);
}

TEST(PageGeometry, PageRotatedNinetyMapsTopLeftToBoxOrigin) {
    const auto g = letter(90);
    const auto p = placed(g, 0);
    const PagePoint tl = screen_to_page_point(p, g, {p.rect.x0, p.rect.y0});
    EXPECT_NEAR(tl.x, 10, 1e-3);
    EXPECT_NEAR(tl.y, 20, 1e-3);
}

TEST(PageGeometry, RoundTripForEveryRotationPair) {
    for (std::uint16_t pr : {0, 90, 180, 270}) {
        for (std::uint16_t vr : {0, 90, 180, 270}) {
            const auto g = letter(pr);
            const auto p = placed(g, vr);
            for (ScreenPoint s : {ScreenPoint{110, 60}, ScreenPoint{300, 400},
                                  ScreenPoint{p.rect.x1 - 1, p.rect.y1 - 2}}) {
                const ScreenPoint back = page_to_screen_point(p, g, screen_to_page_point(p, g, s));
                EXPECT_NEAR(back.x, s.x, 1e-3) << pr << "/" << vr;
                EXPECT_NEAR(back.y, s.y, 1e-3) << pr << "/" << vr;
            }
        }
    }
}

TEST(PageGeometry, ZeroSizedPlacementDoesNotDivideByZero) {
    const auto g = letter(0);
    PagePlacement p{{5, 5, 5, 5}, 612, 792, 0};
    const PagePoint pt = screen_to_page_point(p, g, {5, 5});
    EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y));
}

TEST(PageGeometry, DisplayedCentreIsBoxCentreForEveryRotation) {
    for (std::uint16_t r : {0, 90, 180, 270}) {
        const auto g = letter(r);
        const ScreenPoint c = view_to_page_point(g, g.width / 2, g.height / 2);
        EXPECT_NEAR(c.x, 316, 1e-3) << r;
        EXPECT_NEAR(c.y, 416, 1e-3) << r;
    }
}

TEST(PageGeometry, CornerHandles) {
    // Corners are tried top-left first; in a tiny box the first in reach wins.
    const ScreenRect tiny{0, 0, 8, 8};
    auto hit = corner_handle_at({4, 0}, tiny);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->left && hit->top);
    hit = corner_handle_at({100, 106}, {100, 100, 200, 200});
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->left && hit->top);
    EXPECT_FALSE(corner_handle_at({100, 106.1f}, {100, 100, 200, 200}));
    hit = corner_handle_at({199, 199}, {100, 100, 200, 200});
    ASSERT_TRUE(hit);
    EXPECT_FALSE(hit->left || hit->top);
}

TEST(PageGeometry, BoxHandlesAndHitMargin) {
    const ScreenRect box{100, 100, 200, 160};
    EXPECT_EQ(box_handle_at({150, 93}, box), (HandleSides{0, -1}));
    EXPECT_EQ(box_handle_at({200, 130}, box), (HandleSides{1, 0}));
    EXPECT_FALSE(box_handle_at({150, 92.9f}, box));
    EXPECT_TRUE(is_box_annotation("Square", false));
    EXPECT_TRUE(is_box_annotation("FreeText", false));
    EXPECT_FALSE(is_box_annotation("FreeText", true));
    EXPECT_FALSE(is_box_annotation("Text", false));

    const ScreenRect rects[] = {{10, 10, 20, 20}, {10, 40, 20, 50}};
    EXPECT_TRUE(hits_any({23, 15}, rects));
    EXPECT_FALSE(hits_any({23.1f, 15}, rects));
    EXPECT_FALSE(hits_any({15, 30}, rects));  // the gap between two lines
    EXPECT_FALSE(hits_any({std::nanf(""), 15}, rects));
}

}  // namespace
}  // namespace desktop_ui
