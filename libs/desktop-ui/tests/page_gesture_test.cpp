#include "desktop-ui/page_gesture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace desktop_ui {
namespace {

TEST(PageGesture, RotatedViewsMapToPageSpace) {
    const PageGeometry page{0, 0, 600, 800, 600, 800, 0};
    PagePlacementInfo shown{{100, 100, 900, 700}, 600, 800, 90};  // displayed 800 wide, 600 high
    // Top-left quarter of the displayed page.
    const auto r = screen_rect_to_page_space(shown, page, {100, 100, 500, 400});
    EXPECT_LE(r.x0, r.x1);
    EXPECT_LE(r.y0, r.y1);
    EXPECT_EQ(r, (PageRect{0, 0, 300, 400}));  // left half in x, lower half in y

    // View 90 and page 270 cancel out.
    PageGeometry turned = page;
    turned.rotation = 270;
    PagePlacementInfo plain{{100, 100, 700, 900}, 600, 800, 0};
    PageGeometry unrotated = page;
    const ScreenRect drag{150, 200, 300, 500};
    PagePlacementInfo cancel{{100, 100, 700, 900}, 600, 800, 90};
    const auto a = screen_rect_to_page_space(cancel, turned, drag);
    const auto b = screen_rect_to_page_space(plain, unrotated, drag);
    EXPECT_NEAR(a.x0, b.x0, 1e-3);
    EXPECT_NEAR(a.y0, b.y0, 1e-3);
    EXPECT_NEAR(a.x1, b.x1, 1e-3);
    EXPECT_NEAR(a.y1, b.y1, 1e-3);

    PagePlacementInfo flat{{100, 100, 100, 900}, 600, 800, 0};
    const auto z = screen_rect_to_page_space(flat, page, {100, 100, 100, 900});
    EXPECT_TRUE(std::isfinite(z.x1));
}

TEST(PageGesture, TextBlockHits) {
    const std::vector<ScreenRect> blocks{{0, 0, 16, 20}, {100, 0, 200, 20}};
    EXPECT_EQ(hit_text_block(blocks, 4, 10, true)->second, BlockGrab::LeftEdge);  // 4 inside
    EXPECT_EQ(hit_text_block(blocks, 8, 10, true)->second, BlockGrab::Body);
    EXPECT_EQ(hit_text_block(blocks, -6, 10, true)->second, BlockGrab::LeftEdge);
    EXPECT_EQ(hit_text_block(blocks, 106, 10, true)->second, BlockGrab::LeftEdge);
    EXPECT_EQ(hit_text_block(blocks, 102, -3, true)->second, BlockGrab::LeftEdge);
    EXPECT_FALSE(hit_text_block(blocks, 102, -7, true));
    EXPECT_EQ(hit_text_block(blocks, 150, 10, false)->first, 1U);
    const std::vector<ScreenRect> overlap{{0, 0, 100, 100}, {50, 50, 150, 150}};
    EXPECT_EQ(hit_text_block(overlap, 75, 75, false)->first, 1U);
    EXPECT_FALSE(hit_text_block({}, 0, 0, true));
}

TEST(PageGesture, ShapesFromDrags) {
    using P = GesturePoint;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(shape_from_drag(DrawTool::Line, {{1, 1}})));
    const auto ink = shape_from_drag(DrawTool::Pencil, {{1, 1}});
    ASSERT_TRUE(std::holds_alternative<InkShape>(ink));
    EXPECT_EQ(std::get<InkShape>(ink).paths[0].size(), 1U);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        shape_from_drag(DrawTool::Rectangle, {P{0, 0}, P{1.5, 50}})));
    const auto box = shape_from_drag(DrawTool::Oval, {P{2, 2}, P{0, 0}});
    ASSERT_TRUE(std::holds_alternative<BoxShape>(box));
    EXPECT_TRUE(std::get<BoxShape>(box).oval);
    EXPECT_EQ(std::get<BoxShape>(box).min, (P{0, 0}));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        shape_from_drag(DrawTool::Polygon, {P{0, 0}, P{5, 5}})));
    EXPECT_TRUE(std::holds_alternative<PolylineShape>(
        shape_from_drag(DrawTool::Polyline, {P{0, 0}, P{5, 5}})));
    const auto arrow = shape_from_drag(DrawTool::Arrow, {P{0, 0}, P{1, 1}, P{10, 0}});
    ASSERT_TRUE(std::holds_alternative<LineShape>(arrow));
    EXPECT_EQ(std::get<LineShape>(arrow).start, (P{0, 0}));
    EXPECT_EQ(std::get<LineShape>(arrow).end, (P{10, 0}));
    EXPECT_TRUE(std::get<LineShape>(arrow).open_arrow);
    const auto cloud = shape_from_drag(DrawTool::Cloud, {P{0, 0}, P{5, 5}, P{9, 0}});
    EXPECT_TRUE(std::get<PolygonShape>(cloud).clouded);

    const ScreenRect sel{100, 100, 200, 200};
    EXPECT_TRUE(near_box_handle(sel, 206, 200));
    EXPECT_FALSE(near_box_handle(sel, 150, 150));
    EXPECT_FALSE(near_box_handle(sel, 208, 200));
}

TEST(PageGesture, PageQuadOnTheDisplayedPage) {
    const std::array<std::pair<double, double>, 4> corners{
        {{0, 792}, {612, 0}, {0, 0}, {612, 792}}};
    auto q = page_quad_to_view({0, 0, 612, 792, 612, 792, 0}, corners);
    EXPECT_EQ(q[0], (std::pair<float, float>{0, 0}));
    EXPECT_EQ(q[1], (std::pair<float, float>{612, 792}));
    q = page_quad_to_view({0, 0, 612, 792, 792, 612, 90}, corners);
    EXPECT_EQ(q[0], (std::pair<float, float>{792, 0}));
    EXPECT_EQ(q[1], (std::pair<float, float>{0, 612}));
    q = page_quad_to_view({0, 0, 0, 792, 10, 10, 0}, corners);
    EXPECT_TRUE(std::isfinite(q[1].first));
}

}  // namespace
}  // namespace desktop_ui
