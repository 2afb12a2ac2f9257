#include "desktop-ui/view/view_zoom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desktop-ui/view/tests/view_fixtures.h"
#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::view {
namespace {

using testing::pages_of;

DocView view_of(std::size_t n = 10) {
    return new_document_view(1, pages_of(n), DefaultView{});
}

TEST(ZoomTest, SetZoomAtClampsAndIgnoresNonNumbers) {
    struct Case {
        float asked;
        float expected;
    } cases[] = {{100, 64}, {0.01f, 0.08f}, {2.5f, 2.5f}};
    for (const auto& c : cases) {
        DocView view = view_of();
        set_zoom_at(view, c.asked, 0, 0);
        EXPECT_EQ(view.zoom, c.expected) << c.asked;
        EXPECT_EQ(view.fit_mode, FitMode::None);
        // Nothing drawn yet: the current page's top is asked for instead of a focus.
        EXPECT_TRUE(view.scroll_request);
        EXPECT_FALSE(view.zoom_focus);
    }
    DocView view = view_of();
    set_zoom_at(view, std::nanf(""), 0, 0);
    EXPECT_EQ(view.zoom, 1.0f);
    EXPECT_EQ(view.fit_mode, FitMode::Width);
}

TEST(ZoomTest, TheSameZoomInAFitModeEndsTheFitAndKeepsThePointUnderThePointer) {
    DocView view = view_of();
    view.viewport_rect = {0, 0, 1000, 800};
    view.page_rects = {{0, {100, 28, 500, 528}}, {1, {100, 542, 500, 1042}}};
    set_zoom_at(view, 1.0f, 50, 300);  // left of every page
    EXPECT_EQ(view.fit_mode, FitMode::None);
    ASSERT_TRUE(view.zoom_focus);
    EXPECT_EQ(view.zoom_focus->page, 0u);
    EXPECT_FLOAT_EQ(view.zoom_focus->fx, -50.0f / 400);
    EXPECT_FLOAT_EQ(view.zoom_focus->fy, 272.0f / 500);
    EXPECT_FLOAT_EQ(view.zoom_focus->offset_x, 50);
    // The same zoom without a fit mode changes nothing.
    view.zoom_focus.reset();
    set_zoom_at(view, 1.0f, 50, 300);
    EXPECT_FALSE(view.zoom_focus);
}

TEST(ZoomTest, StepsFollowTheLadderWithAOnePercentMargin) {
    struct Case {
        float from;
        bool in;
        float to;
    } cases[] = {{0.995f, true, 1.25f}, {1.01f, false, 0.75f}, {1.011f, false, 1.0f},
                 {32, true, 32},        {40, true, 40},        {0.1f, false, 0.1f},
                 {0.08f, true, 0.1f},   {64, false, 32}};
    for (const auto& c : cases) {
        DocView view = view_of();
        view.zoom = c.from;
        view.fit_mode = FitMode::None;
        zoom_step(view, c.in);
        EXPECT_FLOAT_EQ(view.zoom, c.to) << c.from << (c.in ? " in" : " out");
    }
}

TEST(ZoomTest, PageStepBySpread) {
    struct Case {
        PageLayout layout;
        bool cover;
        std::uint64_t from;
        bool forward;
        std::uint64_t to;
    } cases[] = {
        {PageLayout::Single, false, 0, false, 0}, {PageLayout::Single, false, 4, true, 5},
        {PageLayout::TwoUp, true, 0, true, 1},    {PageLayout::TwoUp, true, 0, false, 0},
        {PageLayout::TwoUp, true, 2, false, 0},   {PageLayout::TwoUp, true, 2, true, 3},
        {PageLayout::TwoUp, false, 3, false, 0},  {PageLayout::TwoUp, false, 3, true, 4},
        {PageLayout::TwoUp, false, 9, true, 9},  // clamped to the last page
    };
    for (const auto& c : cases) {
        DocView view = view_of();
        view.layout = c.layout;
        view.two_up_cover = c.cover;
        view.current_page = c.from;
        page_step(view, c.forward);
        EXPECT_EQ(view.current_page, c.to) << c.from << " cover " << c.cover;
    }
}

TEST(ZoomTest, FitModes) {
    DocView view = view_of();
    view.layout = PageLayout::TwoUp;
    fit_zoom(view, pages_of(3, 600, 800), 1000, 700);
    EXPECT_NEAR(view.zoom, (860.0 - 14) / (2 * 600 * 4.0 / 3), 1e-4);

    // Narrow windows keep 100 pixels; no pages fits a 1 × 1 page (6400 %).
    view.layout = PageLayout::Single;
    fit_zoom(view, pages_of(3, 600, 800), 200, 700);
    EXPECT_NEAR(view.zoom, 100 / (600 * 4.0 / 3), 1e-4);
    fit_zoom(view, {}, 1000, 700);
    EXPECT_EQ(view.zoom, 64);

    // Page takes the smaller; a quarter turn exchanges width and height.
    view.fit_mode = FitMode::Page;
    fit_zoom(view, pages_of(1, 600, 800), 1000, 700);
    EXPECT_NEAR(view.zoom, (700 - 56) / (800 * 4.0 / 3), 1e-4);
    view.rotation = 90;
    fit_zoom(view, pages_of(1, 600, 800), 1000, 700);
    EXPECT_NEAR(view.zoom, (700 - 56) / (600 * 4.0 / 3), 1e-4);

    // A single non-continuous view fits the current page only.
    view.rotation = 0;
    view.fit_mode = FitMode::Height;
    view.continuous = false;
    auto pages = pages_of(2, 600, 800);
    pages[1].height = 400;
    view.current_page = 1;
    fit_zoom(view, pages, 1000, 700);
    EXPECT_NEAR(view.zoom, (700 - 56) / (400 * 4.0 / 3), 1e-4);
}

TEST(ZoomTest, AFitChangeKeepsThePointAtTheTopOfTheView) {
    DocView view = view_of();
    view.laid_out = true;
    view.viewport_rect = {0, 100, 1000, 800};
    view.page_rects = {{3, {100, 50, 900, 150}}, {4, {100, 164, 900, 264}}};
    fit_zoom(view, pages_of(10), 1200, 700);
    ASSERT_TRUE(view.zoom_focus);
    EXPECT_EQ(view.zoom_focus->page, 3u);
    EXPECT_FLOAT_EQ(view.zoom_focus->fy, 0.5f);
    EXPECT_FLOAT_EQ(view.zoom_focus->offset_x, 600);

    // A waiting request wins; the same zoom records nothing.
    view.zoom_focus.reset();
    view.scroll_request = ScrollRequest{};
    fit_zoom(view, pages_of(10), 1000, 700);
    EXPECT_FALSE(view.zoom_focus);
    view.scroll_request.reset();
    fit_zoom(view, pages_of(10), 1000, 700);
    EXPECT_FALSE(view.zoom_focus);
}

TEST(NavigationTest, HistoryKeepsTwoHundredPagesAndStepsBothWays) {
    DocView view = view_of(1000);
    for (std::uint64_t p = 1; p <= 201; ++p) go_to_page(view, p);
    EXPECT_EQ(view.back_history.size(), 200u);
    EXPECT_EQ(view.back_history.front(), 1u);  // page 0 is gone
    EXPECT_EQ(view.page_number_text, "202");

    DocView jumps = view_of();
    go_to_page(jumps, 3);
    go_to_page(jumps, 3);
    go_to_page(jumps, 5);
    history_step(jumps, false);  // to 3
    EXPECT_EQ(jumps.current_page, 3u);
    go_to_page(jumps, 7);  // from 3 again, already the last entry: pushed once
    EXPECT_EQ(jumps.back_history, (std::vector<std::uint64_t>{0, 3}));
    EXPECT_TRUE(jumps.forward_history.empty());

    EXPECT_TRUE(history_step(jumps, false));
    EXPECT_TRUE(history_step(jumps, true));
    EXPECT_EQ(jumps.current_page, 7u);
    EXPECT_EQ(jumps.back_history.size() + jumps.forward_history.size(), 2u);
    EXPECT_FALSE(history_step(jumps, true));
}

TEST(NavigationTest, TypedPagesByLabelThenNumber) {
    DocView view = view_of(20);
    struct Case {
        const char* text;
        bool went;
        std::uint64_t page;
    } cases[] = {{" 12 ", true, 11}, {"+12", true, 11},
                 {"-1", false, 0},   {"+", false, 0},
                 {"0", false, 0},    {"21", false, 0},
                 {"12a", false, 0},  {"99999999999999999999999", false, 0}};
    for (const auto& c : cases) {
        view.current_page = 0;
        EXPECT_EQ(go_to_typed_page(view, c.text, {}), c.went) << c.text;
        EXPECT_EQ(view.current_page, c.page) << c.text;
    }
    std::vector<std::string> labels(20);
    labels[3] = "iv";
    labels[4] = "3";
    view.current_page = 0;
    EXPECT_TRUE(go_to_typed_page(view, "IV", labels));
    EXPECT_EQ(view.current_page, 3u);
    EXPECT_TRUE(go_to_typed_page(view, "3", labels));
    EXPECT_EQ(view.current_page, 4u);
}

TEST(NavigationTest, DestinationsSetZoomAndAnchor) {
    auto pages = pages_of(5, 600, 800);
    pages[2].rotation = 90;
    DocView view = new_document_view(1, pages, DefaultView{});
    DestinationView xyz;
    xyz.kind = DestinationView::Kind::XYZ;
    xyz.left = 150;
    xyz.top = 600;
    xyz.zoom = 200;
    go_to_page_with_view(view, 2, xyz, pages);
    EXPECT_EQ(view.zoom, 64);
    EXPECT_EQ(view.fit_mode, FitMode::None);
    ASSERT_TRUE(view.link_anchor);
    const float fx = 0.25f, fy = 0.25f;
    EXPECT_FLOAT_EQ(*view.link_anchor->fx, 1 - fy);
    EXPECT_FLOAT_EQ(*view.link_anchor->fy, fx);

    // FitR of 100 × 50 points in an 800 × 600 view.
    DocView fit = new_document_view(1, pages_of(3, 600, 800), DefaultView{});
    DestinationView rect;
    rect.kind = DestinationView::Kind::FitR;
    rect.rect_left = 100;
    rect.rect_right = 200;
    rect.rect_bottom = 300;
    rect.rect_top = 350;
    go_to_page_with_view(fit, 1, rect, pages_of(3, 600, 800));
    EXPECT_NEAR(fit.zoom, 6.0, 1e-4);
    ASSERT_TRUE(fit.link_anchor);
    EXPECT_FLOAT_EQ(fit.link_anchor->offset_x, 400);

    // Out of range pages land on the last page.
    go_to_page_with_view(fit, 99, DestinationView{}, pages_of(3, 600, 800));
    EXPECT_EQ(fit.current_page, 2u);
}

TEST(NavigationTest, WheelTurnsPagesOnlyWhenNotContinuous) {
    DocView view = view_of();
    EXPECT_FALSE(wheel_page_flip(view, WheelUnit::Lines, -1, WheelPhase::Move, 1.0, true));
    view.continuous = false;
    EXPECT_TRUE(wheel_page_flip(view, WheelUnit::Lines, -1, WheelPhase::Move, 1.0, true));
    EXPECT_EQ(view.current_page, 1u);
    // Not allowed: nothing turns.
    EXPECT_FALSE(wheel_page_flip(view, WheelUnit::Lines, -1, WheelPhase::Move, 3.0, false));

    // A touch-pad gesture turns one page, and a gesture starting within 0.1 s
    // of its end turns no further page in the same direction.
    DocView pad = view_of();
    pad.continuous = false;
    double t = 10;
    wheel_page_flip(pad, WheelUnit::Points, 0, WheelPhase::Start, t, true);
    for (int i = 0; i < 10; ++i) {
        t += 0.01;
        wheel_page_flip(pad, WheelUnit::Points, -5, WheelPhase::Move, t, true);
    }
    EXPECT_EQ(pad.current_page, 1u);
    wheel_page_flip(pad, WheelUnit::Points, 0, WheelPhase::End, t += 0.01, true);
    wheel_page_flip(pad, WheelUnit::Points, 0, WheelPhase::Start, t += 0.05, true);
    for (int i = 0; i < 10; ++i) {
        wheel_page_flip(pad, WheelUnit::Points, -5, WheelPhase::Move, t += 0.01, true);
    }
    EXPECT_EQ(pad.current_page, 1u);
}

TEST(NavigationTest, ZoomToRectangleFillsTheView) {
    DocView view = view_of();
    view.zoom = 1;
    view.viewport_rect = {0, 0, 800, 600};
    view.page_rects = {{4, {100, 0, 700, 800}}};
    zoom_to_rectangle(view, {200, 100, 400, 200});
    EXPECT_FLOAT_EQ(view.zoom, 4.0f);  // min(800 / 200, 600 / 100)
    ASSERT_TRUE(view.zoom_focus);
    EXPECT_EQ(view.zoom_focus->page, 4u);
    EXPECT_FLOAT_EQ(view.zoom_focus->fx, 0.3333333f);
    EXPECT_FLOAT_EQ(view.zoom_focus->offset_x, 400);
    // A rectangle off every page changes nothing.
    view.zoom_focus.reset();
    zoom_to_rectangle(view, {900, 0, 1000, 10});
    EXPECT_FALSE(view.zoom_focus);
}

}  // namespace
}  // namespace desktop_ui::view
