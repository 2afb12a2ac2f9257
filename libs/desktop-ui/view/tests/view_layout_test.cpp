#include "desktop-ui/view/view_layout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "desktop-ui/view/render_demands.h"
#include "desktop-ui/view/tests/view_fixtures.h"
#include "desktop-ui/view/view_geometry.h"

namespace desktop_ui::view {
namespace {

using testing::cached;
using testing::page_demand;
using testing::pages_of;
using testing::tile_demand;

TEST(GeometryTest, PageRectanglesAndScreenPointsWithBothRotations) {
    ViewPage page;
    page.page_box = {0, 0, 100, 200};
    page.width = 100;
    page.height = 200;
    PageScreenMap map{{10, 20, 110, 220}, 100, 200, 0};
    EXPECT_EQ(page_rect_to_screen(map, page, {0, 150, 50, 200}), (ScreenRect{10, 20, 60, 70}));
    EXPECT_EQ(page_rect_to_screen(map, page, {50, 200, 0, 150}), (ScreenRect{10, 20, 60, 70}));

    // Page rotation 90 and view rotation 90 add up to a half turn: the page
    // box's top-left corner lands at the bottom-right of the screen rectangle.
    page.rotation = 90;
    map.rotation = 90;
    EXPECT_EQ(page_rect_to_screen(map, page, {0, 200, 0, 200}), (ScreenRect{110, 220, 110, 220}));
    map.rotation = 45;  // counts as 0
    page.rotation = 360;
    EXPECT_EQ(page_rect_to_screen(map, page, {0, 200, 0, 200}), (ScreenRect{10, 20, 10, 20}));

    // A zero-width page box maps with one point; no division by zero.
    page.page_box = {5, 0, 5, 200};
    const ScreenRect r = page_rect_to_screen(map, page, {5, 0, 6, 200});
    EXPECT_TRUE(std::isfinite(r.max_x));

    PageScreenMap turned{{10, 20, 110, 220}, 100, 200, 0};
    EXPECT_EQ(screen_to_page_position(turned, {10, 20}), (Point{0, 0}));
    turned.rotation = 90;
    EXPECT_EQ(screen_to_page_position(turned, {10, 20}), (Point{0, 200}));
    PageScreenMap flat{{10, 20, 10, 20}, 100, 200, 0};
    EXPECT_TRUE(std::isfinite(screen_to_page_position(flat, {11, 21}).x));
}

TEST(GeometryTest, TexturesFollowTheViewRotation) {
    PageScreenMap map{{0, 0, 100, 200}, 100, 200, 90};
    const auto quad = page_texture_quad(map, {0, 0, 1, 1});
    // The texture's top-left corner goes to the screen's top-right.
    EXPECT_EQ(quad[0].position, (Point{100, 0}));
    EXPECT_EQ(quad[0].uv, (Point{0, 0}));
    EXPECT_EQ(quad[2].position, (Point{0, 200}));

    ViewPage page;
    page.page_box = {0, 0, 100, 200};
    page.width = 100;
    page.height = 200;
    PageScreenMap upright{{0, 0, 100, 200}, 100, 200, 0};
    // At angle 0 the texture's top edge lies along the rectangle's top edge.
    const auto placed = placed_image_quad(upright, page, {10, 100, 30, 150}, 0);
    EXPECT_NEAR(placed[0].position.x, 10, 1e-4);
    EXPECT_NEAR(placed[0].position.y, 50, 1e-4);
    EXPECT_NEAR(placed[2].position.x, 30, 1e-4);
    EXPECT_NEAR(placed[2].position.y, 100, 1e-4);
    // At 90 it runs up the rectangle's left edge.
    const auto up = placed_image_quad(upright, page, {10, 100, 30, 150}, 90);
    EXPECT_NEAR(up[0].position.x, 10, 1e-4);
    EXPECT_NEAR(up[0].position.y, 100, 1e-4);
    EXPECT_NEAR(up[1].position.x, 10, 1e-4);
    EXPECT_NEAR(up[1].position.y, 50, 1e-4);
}

TEST(LayoutTest, SingleAndTwoUpRows) {
    DocView view = new_document_view(1, pages_of(3, 600, 800), DefaultView{});
    view.viewport_width = 1200;
    auto layout = layout_pages(view, pages_of(3, 600, 800));
    EXPECT_FLOAT_EQ(layout.content_width, 1200);
    EXPECT_NEAR(layout.page_rects[0].min_x, 200, 1e-3);
    EXPECT_NEAR(layout.page_rects[0].max_y, 28 + 1066.6667, 1e-2);
    EXPECT_NEAR(layout.page_rects[1].min_y, 1108.6667, 1e-2);
    EXPECT_NEAR(layout.band_height, layout.page_rects[2].max_y + 28, 1e-3);

    view.layout = PageLayout::TwoUp;
    view.two_up_cover = true;
    view.current_page = 2;
    view.continuous = false;
    auto pages = pages_of(5, 600, 800);
    pages[2].height = 400;
    layout = layout_pages(view, pages);
    EXPECT_NEAR(layout.page_rects[0].min_x, layout.content_width / 2 + 7, 1e-3);
    EXPECT_FLOAT_EQ(layout.page_rects[1].min_y, layout.page_rects[2].min_y - 200 * 4.0f / 3);
    EXPECT_EQ(layout.visible_pages, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_FLOAT_EQ(layout.band_top, layout.page_rects[1].min_y - 28);

    view.two_up_cover = false;
    view.current_page = 4;
    layout = layout_pages(view, pages);
    EXPECT_EQ(layout.visible_pages, (std::vector<std::uint64_t>{4}));
    view.current_page = 40;  // clamped
    EXPECT_EQ(layout_pages(view, pages).visible_pages, (std::vector<std::uint64_t>{4}));

    // The wheel turns pages only when the band fits the view.
    layout = layout_pages(view, pages);
    WheelGate gate{layout.band_height - 1, false, true, true};
    EXPECT_TRUE(wheel_turn_allowed(view, layout, gate));
    gate.available_height -= 0.5f;
    EXPECT_FALSE(wheel_turn_allowed(view, layout, gate));
    gate.available_height = 5000;
    gate.panning_involved = true;
    EXPECT_FALSE(wheel_turn_allowed(view, layout, gate));
    view.continuous = true;
    gate.panning_involved = false;
    EXPECT_FALSE(wheel_turn_allowed(view, layout, gate));
}

TEST(ScrollTest, RequestsBecomeOffsets) {
    DocView view = new_document_view(1, pages_of(3, 600, 800), DefaultView{});
    auto layout = layout_pages(view, pages_of(3, 600, 800));
    view.scroll_request = ScrollRequest{0, 0};
    auto force = take_position_requests(view, layout, 800, 600);
    EXPECT_TRUE(view.laid_out);
    EXPECT_EQ(force.x, 0.0f);
    EXPECT_EQ(force.y, 14.0f);  // page top 28, 14 pixels below the top

    view.zoom_focus = ZoomFocus{1, 0.5f, 0.0f, 400, 0};
    view.scroll_request = ScrollRequest{2, 0};
    force = take_position_requests(view, layout, 800, 600);
    EXPECT_TRUE(view.scroll_request);  // stays for the next frame
    EXPECT_NEAR(*force.y, layout.page_rects[1].min_y, 1e-3);

    view.link_anchor = LinkAnchor{std::nullopt, 1.0f, 2, 0, 0};
    force = take_position_requests(view, layout, 800, 600);
    EXPECT_FALSE(force.x);
    EXPECT_NEAR(*force.y, layout.band_height - 600, 1e-3);  // clamped to the content
}

TEST(ScrollTest, RenderScaleKeyAndSettling) {
    EXPECT_EQ(render_scale_key(1.0f), 65536u);
    EXPECT_EQ(render_scale_key(-1.0f), 0u);
    EXPECT_EQ(render_scale_key(1e30f), UINT64_MAX);
    DocView view = new_document_view(1, pages_of(1), DefaultView{});
    EXPECT_TRUE(update_render_scale(view, 1.5f, 10.0));
    EXPECT_DOUBLE_EQ(view.render_settle_until, 10.35);
    EXPECT_FALSE(update_render_scale(view, 1.5f, 11.0));
    EXPECT_EQ(view.render_scale_key, render_scale_key(2.0f));

    view.continuous = false;
    write_scroll_back(view, {0, 0, 800, 600}, 0, 10, 1000);
    EXPECT_EQ(view.scroll_edges.at_top, EdgeState::Yes);
    write_scroll_back(view, {0, 0, 800, 600}, 0, 399.5f, 1000);
    EXPECT_TRUE(view.scroll_edges.at_bottom);
    EXPECT_EQ(view.scroll_edges.at_top, EdgeState::No);
}

TEST(DemandsTest, OrderPruneAndTexts) {
    auto manager = std::make_shared<testing::FakeTextureManager>();
    DocView view = new_document_view(1, pages_of(10), DefaultView{});
    view.current_page = 4;
    view.render_scale = 1;
    view.render_scale_key = 65536;
    view.tiles.emplace(TileKey{8, 65536, 0, 0}, cached(manager, 4, 4, 65536));  // 4 pages away
    view.tiles.emplace(TileKey{5, 1000, 0, 0}, cached(manager, 4, 4, 1000));    // old, no demand
    view.tiles.emplace(TileKey{4, 1000, 0, 0},
                       cached(manager, 4, 4, 1000));  // old, page has demand

    DemandFrame frame;
    frame.canvas_demands = {page_demand(6), tile_demand(4, 0, 0), page_demand(4), page_demand(3)};
    frame.visible_pages = {4};
    frame.now = 100;
    fill_render_demands(view, frame);
    ASSERT_EQ(view.render_demands.size(), 5u);
    EXPECT_EQ(view.render_demands[0].page, 4u);
    EXPECT_FALSE(view.render_demands[0].region);  // whole page before tiles
    EXPECT_TRUE(view.render_demands[1].region);
    EXPECT_EQ(view.render_demands[2].page, 3u);
    EXPECT_TRUE(view.render_demands[4].text);
    EXPECT_EQ(view.render_demands[4].page, 4u);
    EXPECT_EQ(view.priority_pages, (std::unordered_set<std::uint64_t>{4}));
    EXPECT_EQ(view.tiles.size(), 1u);
    EXPECT_TRUE(view.tiles.count(TileKey{4, 1000, 0, 0}));

    // A running search asks for every page's text from the current page on.
    view.find_open = true;
    view.find_searched = "x";
    frame.hand_tool = true;
    frame.canvas_demands.clear();
    fill_render_demands(view, frame);
    ASSERT_EQ(view.render_demands.size(), 10u);
    EXPECT_EQ(view.render_demands[0].page, 4u);
    EXPECT_EQ(view.render_demands[6].page, 0u);
}

TEST(DemandsTest, SlowPagesWaitWhileThePointerMoves) {
    auto manager = std::make_shared<testing::FakeTextureManager>();
    DocView view = new_document_view(1, pages_of(10), DefaultView{});
    view.render_scale = 1;
    view.render_scale_key = 65536;
    view.slow_pages = {1};
    view.page_images.emplace(1, cached(manager, 4, 4, 1000));
    DemandFrame frame;
    frame.canvas_demands = {page_demand(1), page_demand(2)};
    frame.now = 10;
    frame.pointer_x = 2;  // 2 points: not moving
    EXPECT_FALSE(fill_render_demands(view, frame));
    EXPECT_EQ(view.render_demands.size(), 2u);

    frame.pointer_x = 5;  // 3 points: moving
    EXPECT_TRUE(fill_render_demands(view, frame));
    ASSERT_EQ(view.render_demands.size(), 1u);
    EXPECT_EQ(view.render_demands[0].page, 2u);
    frame.now = 10.3;  // settled
    fill_render_demands(view, frame);
    EXPECT_EQ(view.render_demands.size(), 2u);
}

}  // namespace
}  // namespace desktop_ui::view
