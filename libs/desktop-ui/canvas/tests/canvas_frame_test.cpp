#include "desktop-ui/canvas/canvas_frame.h"

#include <gtest/gtest.h>

#include <map>

namespace desktop_ui {
namespace {

CanvasFrameInputs three_pages() {
    CanvasFrameInputs in;
    for (int i = 0; i < 3; ++i) {
        const float top = 10.0f + i * 1010.0f;
        in.layout.push_back({10, top, 610, top + 1000});
        in.pages.push_back({0, 0, 600, 1000, 600, 1000, 0});
        in.candidates.push_back(static_cast<std::uint64_t>(i));
    }
    in.viewport = {0, 0, 800, 600};
    in.render_scale = 1.0;
    in.scale_key = scale_key_of(1.0);
    in.now = 100;
    return in;
}

TEST(CanvasFrame, PlaceholderImageAndError) {
    CanvasFrameInputs in = three_pages();
    in.origin = {0, -700};  // page 0 partly and page 1 partly in view
    std::map<std::uint64_t, double> seen{{1, 93.0}};
    const std::string error = "damaged content";
    CanvasTables tables;
    tables.page_image = [&](std::uint64_t p) -> std::optional<PageImageInfo> {
        if (p == 0) return PageImageInfo{in.scale_key, 600, 1000};
        return std::nullopt;
    };
    tables.page_error = [&](std::uint64_t p) { return p == 2 ? &error : nullptr; };
    tables.first_seen = [&](std::uint64_t p, double now) {
        return seen.emplace(p, now).first->second;
    };

    const CanvasFramePlan plan = plan_canvas_frame(in, tables);
    ASSERT_EQ(plan.pages.size(), 2u);  // page 2 starts 720 below the viewport: beyond the margin
    EXPECT_EQ(plan.pages[0].content, PageContent::Image);
    EXPECT_TRUE(plan.pages[0].exact);
    EXPECT_EQ(plan.pages[1].content, PageContent::Placeholder);
    EXPECT_DOUBLE_EQ(plan.pages[1].placeholder_elapsed, 7.0);
    EXPECT_EQ(plan.result.visible_pages, (std::vector<std::uint64_t>{0, 1}));
    EXPECT_EQ(plan.result.wants.size(), 2u);
    EXPECT_EQ(plan.current_page, 0u);  // page 0 shows 310 points, page 1 only 280

    in.origin = {0, -1500};  // page 2 in view with its error
    const CanvasFramePlan later = plan_canvas_frame(in, tables);
    bool saw_error = false;
    for (const auto& d : later.pages) {
        if (d.page != 2) continue;
        saw_error = true;
        EXPECT_EQ(d.content, PageContent::Error);
        EXPECT_EQ(*d.error, error);
    }
    EXPECT_TRUE(saw_error);
    for (const auto& w : later.result.wants)
        EXPECT_NE(w.page, 2u);  // nothing wanted for a failed page
}

TEST(CanvasFrame, OversizedVisiblePageGetsTiles) {
    CanvasFrameInputs in;
    in.layout = {{0, 0, 14400, 14400}};
    in.pages = {{0, 0, 14400, 14400, 14400, 14400, 0}};
    in.candidates = {0};
    in.viewport = {0, 0, 1000, 800};
    in.render_scale = 1.0;
    in.scale_key = scale_key_of(1.0);
    in.max_texture_side = 16384;
    CanvasTables tables;
    tables.tiles = [&](std::uint64_t) {
        return std::vector<StaleTile>{{scale_key_of(1.0), 0, 0, 3600, 3600},
                                      {scale_key_of(0.5), 0, 0, 3600, 3600}};
    };
    const CanvasFramePlan plan = plan_canvas_frame(in, tables);
    ASSERT_EQ(plan.result.wants.size(),
              2u);  // whole page, capped; one tile of 3600 covers the viewport
    EXPECT_FALSE(plan.result.wants[0].is_tile);
    EXPECT_EQ(plan.result.wants[0].scale_key, scale_key_of(2048.0 / 14400));
    EXPECT_TRUE(plan.result.wants[1].is_tile);
    EXPECT_EQ(plan.result.wants[1].width, 3600u);
    ASSERT_EQ(plan.pages[0].tiles.size(), 2u);
    EXPECT_EQ(plan.pages[0].tiles[0].scale_key, scale_key_of(0.5));  // stale under current
    EXPECT_EQ(plan.pages[0].tiles[1].scale_key, scale_key_of(1.0));
}

}  // namespace
}  // namespace desktop_ui
