#include "desktop-ui/canvas/canvas_plan.h"

#include <gtest/gtest.h>

#include <cmath>

namespace desktop_ui {
namespace {

TEST(CanvasPlan, SnapsOnlyTheCorner) {
    const ScreenRect r = place_page({10.3f, 20.2f, 110.3f, 220.2f}, {0.1f, 0}, 2.0f);
    EXPECT_FLOAT_EQ(r.x0, 10.5f);
    EXPECT_FLOAT_EQ(r.y0, 20.0f);
    EXPECT_FLOAT_EQ(r.x1 - r.x0, 100.0f);
    EXPECT_FLOAT_EQ(r.y1 - r.y0, 200.0f);
}

TEST(CanvasPlan, MarginDecidesWhatIsProcessed) {
    const ScreenRect viewport{0, 0, 800, 600};
    const ScreenRect margin = grown(viewport, kCanvasMargin);
    const ScreenRect near{0, 999, 800, 1500};  // 399 below
    const ScreenRect far{0, 1001, 800, 1500};  // 401 below
    EXPECT_TRUE(rects_meet(near, margin));
    EXPECT_FALSE(rects_meet(near, viewport));
    EXPECT_FALSE(rects_meet(far, margin));
}

TEST(CanvasPlan, CurrentPageChoice) {
    const ScreenRect v{0, 0, 800, 600};
    {  // equal visible heights, none current: the earlier wins
        CurrentPageChooser c(9);
        c.observe(1, {0, -100, 800, 300}, v);
        c.observe(2, {0, 300, 800, 700}, v);
        EXPECT_EQ(c.choose(), 1u);
    }
    {  // equal heights and one current: it stays
        CurrentPageChooser c(2);
        c.observe(1, {0, -100, 800, 300}, v);
        c.observe(2, {0, 300, 800, 700}, v);
        EXPECT_EQ(c.choose(), 2u);
    }
    {  // a fully visible current page stays even when another shows more
        CurrentPageChooser c(1);
        c.observe(1, {0, 0, 800, 100}, v);
        c.observe(2, {0, 110, 800, 900}, v);
        EXPECT_EQ(c.choose(), 1u);
    }
    {  // no page in view: unchanged
        CurrentPageChooser c(4);
        c.observe(5, {0, 700, 800, 900}, v);
        EXPECT_EQ(c.choose(), 4u);
    }
    {  // current page scrolled mostly away
        CurrentPageChooser c(1);
        c.observe(1, {0, -700, 800, 50}, v);
        c.observe(2, {0, 60, 800, 800}, v);
        EXPECT_EQ(c.choose(), 2u);
    }
}

TEST(CanvasPlan, WholePageExactOrStretched) {
    WholePageInputs in;
    in.page = 3;
    in.page_width = 612;
    in.page_height = 792;
    in.render_scale = 2.0;
    in.scale_key = scale_key_of(2.0);
    in.pixels_per_point = 2.0f;
    auto plan = plan_whole_page(in);
    EXPECT_FALSE(plan.oversized);
    EXPECT_EQ(plan.want, (RenderWant{3, 131072, 2.0f, false, 0, 0, 0, 0}));
    EXPECT_FALSE(plan.draw_exact);  // no image

    in.image = PageImageInfo{in.scale_key, 1224, 1584};
    in.view_rotation = 90;
    plan = plan_whole_page(in);
    EXPECT_TRUE(plan.draw_exact);
    EXPECT_FLOAT_EQ(plan.exact_width, 792);  // exchanged for 90 degrees
    EXPECT_FLOAT_EQ(plan.exact_height, 612);

    in.image->scale_key = scale_key_of(1.5);  // stale: stretched
    EXPECT_FALSE(plan_whole_page(in).draw_exact);
}

TEST(CanvasPlan, OversizedPageIsCappedAndTiled) {
    // 200 × 200 inches at 100 % zoom on a 1× screen.
    WholePageInputs in;
    in.page_width = in.page_height = 14400;
    in.render_scale = 4.0 / 3.0;
    in.scale_key = scale_key_of(in.render_scale);
    in.max_texture_side = 16384;
    auto plan = plan_whole_page(in);
    EXPECT_TRUE(plan.oversized);
    EXPECT_EQ(plan.want.scale_key, scale_key_of(2048.0 / 14400));
    // A finer whole image already at hand is kept as the want.
    in.image = PageImageInfo{scale_key_of(0.2), 2880, 2880};
    plan = plan_whole_page(in);
    EXPECT_EQ(plan.want.scale_key, scale_key_of(0.2));
    EXPECT_FALSE(plan.draw_exact);
    // The GPU limit below 2048 caps further.
    in.image.reset();
    in.max_texture_side = 1024;
    EXPECT_EQ(plan_whole_page(in).want.scale_key, scale_key_of(1024.0 / 14400));

    const std::uint32_t W = pixel_extent(in.render_scale, 14400);
    EXPECT_EQ(W, 19200u);
    EXPECT_EQ(tile_side(in.render_scale, W, W, 16384), 4096u);  // quarter capped at 4096
    EXPECT_EQ(tile_side(0.5, 100, 100, 16384), 1024u);
    EXPECT_EQ(tile_side(48.0, 100, 100, 16384), 4096u);
    EXPECT_EQ(tile_side(0.5, 100, 100, 32), 64u);
    EXPECT_EQ(tile_side(std::nan(""), 100, 100, 16384), 1024u);
}

TEST(CanvasPlan, TilesCoverTheVisiblePartNearestMiddleFirst) {
    const auto tiles = visible_tiles({0.0f, 0.0f, 0.5f, 0.25f}, 8000, 8000, 1024);
    // x 0..4000 → columns 0..3; y 0..2000 → rows 0..1.
    ASSERT_EQ(tiles.size(), 8u);
    // Middle (2000, 1000): column 1 row 0 is at distance |1536−2000|+|512−1000| = 952,
    // column 2 row 0 at |2560−2000|+488 = 1048.
    EXPECT_EQ(tiles.front(), (TileSlot{1024, 0, 1024, 1024}));
    // The last column of an edge page is cut to what is left.
    const auto edge = visible_tiles({0.98f, 0.98f, 1.0f, 1.0f}, 2100, 2100, 1024);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge.front(), (TileSlot{2048, 2048, 52, 52}));
}

TEST(CanvasPlan, VisibleFractionsFollowViewRotation) {
    // The top half of a page rotated by 90 is the left half of the unrotated page.
    const PageFractions f = visible_fractions({0, 0, 100, 200}, {0, 0, 500, 100}, 90);
    EXPECT_FLOAT_EQ(f.x0, 0);
    EXPECT_FLOAT_EQ(f.x1, 0.5f);
    EXPECT_FLOAT_EQ(f.y0, 0);
    EXPECT_FLOAT_EQ(f.y1, 1);
    // The quad of the whole page under 90 degrees starts at the top-right corner.
    const auto q = fraction_quad({0, 0, 100, 200}, {}, 90);
    EXPECT_FLOAT_EQ(q[0].x, 100);
    EXPECT_FLOAT_EQ(q[0].y, 0);
    EXPECT_FLOAT_EQ(q[2].x, 0);
    EXPECT_FLOAT_EQ(q[2].y, 200);
}

TEST(CanvasPlan, StaleTilesNearestScaleDrawnLast) {
    const double s = 2.0;
    const auto ordered = order_stale_tiles({{scale_key_of(1.9), 0, 0, 10, 10},
                                            {scale_key_of(2.0), 0, 0, 10, 10},
                                            {scale_key_of(0.5), 0, 0, 10, 10},
                                            {scale_key_of(4.0), 0, 0, 10, 10}},
                                           scale_key_of(2.0), s);
    ASSERT_EQ(ordered.size(), 3u);
    EXPECT_EQ(ordered[0].scale_key, scale_key_of(0.5));
    EXPECT_EQ(ordered[1].scale_key, scale_key_of(4.0));
    EXPECT_EQ(ordered[2].scale_key, scale_key_of(1.9));
    const PageFractions f = stale_tile_fractions({scale_key_of(1.0), 50, 0, 50, 100}, 100, 100);
    EXPECT_FLOAT_EQ(f.x0, 0.5f);
    EXPECT_FLOAT_EQ(f.x1, 1.0f);
}

TEST(CanvasPlan, PlaceholderAndBorder) {
    EXPECT_EQ(placeholder_text(5.9), "Rendering…");
    EXPECT_EQ(placeholder_text(6.5), "Still rendering — this page is unusually complex…");
    EXPECT_EQ(border_colour({200, 0, 255}), (CanvasRgb{160, 0, 204}));
    EXPECT_EQ(scale_key_of(-1), 0u);
    EXPECT_EQ(scale_key_of(1e300), ~std::uint64_t{0});
}

}  // namespace
}  // namespace desktop_ui
