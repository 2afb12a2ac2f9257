#include "mardel-ui/dock_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dock_test_layouts.h"
#include "mardel-ui/dock_size_limits.h"

namespace mardel_ui {
namespace {

using namespace mardel_ui::testing;

TEST(FitTabStrip, WidthsAndOverflow) {
    {  // all fit: unchanged
        const std::vector<float> w{84, 104, 74};
        const auto fit = fit_tab_strip(w, 0, 300, 40, 22);
        ASSERT_EQ(fit.visible.size(), 3u);
        EXPECT_FLOAT_EQ(fit.visible[1].second, 104);
        EXPECT_TRUE(fit.hidden.empty());
        EXPECT_EQ(fit.button_width, 0);
    }
    {  // five tabs of 100 in 150 with the third active: three share 128
        const std::vector<float> w(5, 100.0f);
        const auto fit = fit_tab_strip(w, 2, 150, 40, 22);
        ASSERT_EQ(fit.visible.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(fit.visible[i].first, i);
            EXPECT_NEAR(fit.visible[i].second, 128.0f / 3, 0.01);
        }
        EXPECT_EQ(fit.hidden, (std::vector<std::size_t>{3, 4}));
        EXPECT_FLOAT_EQ(fit.button_width, 22);
    }
    {  // the active tab stays visible even at the end; skipped tabs do not stop later ones
        const std::vector<float> w{30, 200, 30, 200};
        const auto fit = fit_tab_strip(w, 3, 100, 40, 22);
        std::vector<std::size_t> shown;
        for (auto& v : fit.visible) shown.push_back(v.first);
        EXPECT_EQ(shown, (std::vector<std::size_t>{0, 3}));
        EXPECT_EQ(fit.hidden, (std::vector<std::size_t>{1, 2}));
    }
    {  // narrowed to a common cap when the minimums fit
        const std::vector<float> w{200, 50, 200};
        const auto fit = fit_tab_strip(w, 0, 250, 40, 22);
        ASSERT_EQ(fit.visible.size(), 3u);
        EXPECT_NEAR(fit.visible[0].second, 100, 0.01);
        EXPECT_NEAR(fit.visible[1].second, 50, 0.01);
        EXPECT_NEAR(fit.visible[2].second, 100, 0.01);
    }
    {  // one tab takes the whole room; non-finite widths count as 0
        const std::vector<float> one{500};
        EXPECT_FLOAT_EQ(fit_tab_strip(one, 0, 120, 40, 22).visible[0].second, 120);
        const std::vector<float> nan{std::nanf(""), 10};
        EXPECT_FLOAT_EQ(fit_tab_strip(nan, 0, 100, 40, 22).visible[0].second, 0);
    }
}

TEST(DropPlacement, ZonesAndRefusals) {
    const DockBox r{0, 0, 400, 200};
    struct Case {
        float band, x, y;
        std::optional<DockPlacement> want;
    };
    const Case cases[] = {
        {26, 200, 10, DockPlacement::Center},  // header band
        {0, 200, 100, DockPlacement::Center},  // middle
        {0, 390, 100, DockPlacement::Right},   // near the right edge
        {0, 5, 100, DockPlacement::Left},
        {0, 200, 195, DockPlacement::Bottom},
        {0, 200, 5, DockPlacement::Top},
        {0, 0, 0, DockPlacement::Left},       // corner tie: the earlier side wins
        {0, 400, 200, DockPlacement::Right},  // bounds included
        {0, 401, 100, std::nullopt},          // outside
        {-1, 200, 100, std::nullopt},         // bad band
        {0, std::nanf(""), 100, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drop_placement(r, c.band, c.x, c.y), c.want) << c.x << "," << c.y;
    EXPECT_EQ(drop_placement(DockBox{0, 0, 0, 10}, 0, 0, 5), std::nullopt);
    EXPECT_EQ(placement_preview_rect(r, DockPlacement::Right), (DockBox{200, 0, 400, 200}));
    EXPECT_EQ(placement_preview_rect(r, DockPlacement::Top), (DockBox{0, 0, 400, 100}));
    EXPECT_EQ(placement_preview_rect(DockBox::nothing(), DockPlacement::Center), std::nullopt);
}

TEST(SplitRects, DivideAndDrag) {
    // Ratio 0.5 in 1004 points with a 4-point handle: two children of 500.
    auto r = split_rects({0, 0, 1004, 300}, DockAxis::Horizontal, SplitSize::ratio(0.5f), 4, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->first, (DockBox{0, 0, 500, 300}));
    EXPECT_EQ(r->handle, (DockBox{500, 0, 504, 300}));
    EXPECT_EQ(r->second, (DockBox{504, 0, 1004, 300}));
    // A ratio split dragged stays a ratio: the new first extent over the room.
    auto dragged = split_size_after_drag(*r, SplitSize::ratio(0.5f), 100, 0);
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->kind, SplitSize::Kind::Ratio);
    EXPECT_FLOAT_EQ(dragged->value, 0.6f);
    // Fixed second: the second child's extent is kept.
    auto v = split_rects({0, 0, 100, 504}, DockAxis::Vertical, SplitSize::fixed_second(100), 4, 0);
    ASSERT_TRUE(v);
    EXPECT_FLOAT_EQ(v->first_extent, 400);
    EXPECT_EQ(split_size_after_drag(*v, SplitSize::fixed_second(100), -50, 0),
              SplitSize::fixed_second(150));
    // Refusals.
    EXPECT_FALSE(split_rects({10, 0, 0, 10}, DockAxis::Horizontal, SplitSize::ratio(0.5f), 4, 0));
    EXPECT_FALSE(split_rects({0, 0, 10, 10}, DockAxis::Horizontal, SplitSize::ratio(NAN), 4, 0));
    EXPECT_FALSE(split_rects({0, 0, 10, 10}, DockAxis::Horizontal, SplitSize::ratio(0.5f), -1, 0));
    SplitRects empty{};
    EXPECT_FALSE(split_size_after_drag(empty, SplitSize::ratio(0.5f), 1, 0));
}

TEST(ResizeRange, ScalesMinimumsAndDropsUnmeetableMaximums) {
    // Minimums 300 and 240 in 450: both scaled by 450/540, the handle is fixed at 250.
    auto [lo, hi] = resize_range(450, 300, 1e6f, 240, 1e6f);
    EXPECT_FLOAT_EQ(lo, 250);
    EXPECT_FLOAT_EQ(hi, 250);
    // Fixed first 900 shown in 500 with minimums 100 and 200: range [100, 300].
    std::tie(lo, hi) = resize_range(500, 100, 1e6f, 200, 1e6f);
    EXPECT_FLOAT_EQ(lo, 100);
    EXPECT_FLOAT_EQ(hi, 300);
    // A second maximum raises the first side's minimum.
    std::tie(lo, hi) = resize_range(500, 100, 1e6f, 100, 150);
    EXPECT_FLOAT_EQ(lo, 350);
    EXPECT_FLOAT_EQ(hi, 400);
    // Maximums that cannot be met with the minimums are dropped.
    std::tie(lo, hi) = resize_range(500, 100, 120, 100, 150);
    EXPECT_FLOAT_EQ(lo, 100);
    EXPECT_FLOAT_EQ(hi, 400);
}

TEST(ClampRectInto, SizeThenPosition) {
    const DockBox screen{0, 0, 1000, 800};
    EXPECT_EQ(clamp_rect_into({900, 700, 1100, 900}, screen), (DockBox{800, 600, 1000, 800}));
    EXPECT_EQ(clamp_rect_into({-50, 10, 1950, 110}, screen), (DockBox{0, 10, 1000, 110}));
    EXPECT_EQ(clamp_rect_into({5, 5, 5, 5}, screen), (DockBox{5, 5, 6, 6}));
    const DockBox bad{0, 0, std::numeric_limits<float>::infinity(), 10};
    EXPECT_EQ(clamp_rect_into({-5, -5, 5, 5}, bad), (DockBox{-5, -5, 5, 5}));
}

TEST(TabStripEnd, ValidTabsOnly) {
    const std::vector<DockBox> tabs{{10, 0, 60, 26}, DockBox::nothing(), {60, 0, 130, 26}};
    EXPECT_FLOAT_EQ(tab_strip_end_x(tabs, 10, 300), 130);
    EXPECT_FLOAT_EQ(tab_strip_end_x(tabs, 10, 100), 100);
    EXPECT_FLOAT_EQ(tab_strip_end_x(std::span<const DockBox>{}, 10, 100), 10);
}

TEST(NodeSizeLimits, GroupsStacksAndSplits) {
    const SizeLimitStyle style{26, 4, 40};
    auto limits = [](P p) {
        return p == A ? SizeLimits{160, 160, kMaxExtent, kMaxExtent}
                      : SizeLimits{240, 120, 520, kMaxExtent};
    };
    auto policy = [](P p) { return p == A ? PanelPolicy{} : PanelPolicy{true, true, true, true}; };
    // The headerless single panel granting nothing.
    EXPECT_EQ(node_size_limits(tabs({A}), style, limits, policy),
              (SizeLimits{160, 160, kMaxExtent, kMaxExtent}));
    EXPECT_EQ(node_size_limits(tabs({B}), style, limits, policy),
              (SizeLimits{240, 146, 520, kMaxExtent}));
    EXPECT_EQ(node_size_limits(tabs({}), style, limits, policy),
              (SizeLimits{0, 26, kMaxExtent, kMaxExtent}));
    // A stack: one header each, a body only for open entries.
    const N st = stack({{B, true, std::nullopt}, {C, false, std::nullopt}});
    EXPECT_EQ(node_size_limits(st, style, limits, policy),
              (SizeLimits{240, 26 + 120 + 26, 520, kMaxExtent}));
    // A split adds along its axis and takes the stricter across it.
    const N h = hsplit(tabs({A}), tabs({B}));
    EXPECT_EQ(node_size_limits(h, style, limits, policy),
              (SizeLimits{404, 160, kMaxExtent, kMaxExtent}));
}

TEST(FirstPanel, DepthFirstFirstChildren) {
    EXPECT_EQ(first_panel(hsplit(tabs({}), tabs({C, D}, 1))), C);
    EXPECT_EQ(first_panel(stack({{D, false, std::nullopt}})), D);
    EXPECT_EQ(first_panel(hsplit(tabs({}), stack({}))), std::nullopt);
}

}  // namespace
}  // namespace mardel_ui
