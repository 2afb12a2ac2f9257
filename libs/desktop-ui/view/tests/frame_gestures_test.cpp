#include "desktop-ui/view/frame_gestures.h"

#include <gtest/gtest.h>

#include <limits>

#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

DocView gesture_view() {
    DocView view = new_document_view(1, testing::pages_of(5), DefaultView{0.8f, FitMode::None});
    view.viewport_rect = {0, 0, 800, 600};
    return view;
}

TEST(GestureTest, ZoomAboutThePointerOnlyWhenEverythingAllowsIt) {
    GestureZoomInputs in{
        .factor = 1.25f, .pointer = Point{100, 100}, .available = {0, 0, 800, 600}};
    DocView view = gesture_view();
    EXPECT_TRUE(gesture_zoom(view, in));
    EXPECT_FLOAT_EQ(view.zoom, 1.0f);
    EXPECT_EQ(view.fit_mode, FitMode::None);

    struct Case {
        const char* name;
        GestureZoomInputs in;
    } refused[] = {
        {"factor one", {.factor = 1.0f, .pointer = Point{100, 100}, .available = {0, 0, 800, 600}}},
        {"not finite",
         {.factor = std::numeric_limits<float>::infinity(),
          .pointer = Point{100, 100},
          .available = {0, 0, 800, 600}}},
        {"negative", {.factor = -2.0f, .pointer = Point{100, 100}, .available = {0, 0, 800, 600}}},
        {"dialog open",
         {.factor = 1.25f,
          .input_held_elsewhere = true,
          .pointer = Point{100, 100},
          .available = {0, 0, 800, 600}}},
        {"unfocused window",
         {.factor = 1.25f,
          .window_focused = false,
          .pointer = Point{100, 100},
          .available = {0, 0, 800, 600}}},
        {"outside the view",
         {.factor = 1.25f, .pointer = Point{900, 100}, .available = {0, 0, 800, 600}}},
        {"no pointer", {.factor = 1.25f, .available = {0, 0, 800, 600}}},
    };
    for (const auto& c : refused) {
        DocView v = gesture_view();
        EXPECT_FALSE(gesture_zoom(v, c.in)) << c.name;
        EXPECT_FLOAT_EQ(v.zoom, 0.8f) << c.name;
    }
}

TEST(GestureTest, MiddleButtonPanStartsInsideTheViewAndEndsOnRelease) {
    MiddlePan pan;
    const ScreenRect area{0, 0, 800, 600};
    // A press on a floating bar (another area claims the pointer) starts nothing.
    auto moved = update_middle_pan(pan, {.held = true,
                                         .pressed = true,
                                         .pointer = Point{10, 10},
                                         .press_position = Point{10, 10},
                                         .claimed_elsewhere = true,
                                         .area = area});
    EXPECT_FALSE(pan.active);
    EXPECT_TRUE(pan.involved);
    EXPECT_EQ(moved, (Point{0, 0}));

    update_middle_pan(pan, {.held = true,
                            .pressed = true,
                            .pointer = Point{10, 10},
                            .press_position = Point{10, 10},
                            .area = area});
    EXPECT_TRUE(pan.active);
    moved = update_middle_pan(pan, {.held = true, .pointer = Point{25, 5}, .area = area});
    EXPECT_EQ(moved, (Point{15, -5}));
    // The release frame still moves, then the pan ends.
    moved = update_middle_pan(pan, {.released = true, .pointer = Point{30, 5}, .area = area});
    EXPECT_EQ(moved, (Point{5, 0}));
    EXPECT_FALSE(pan.active);
    update_middle_pan(pan, {.pointer = Point{40, 5}, .area = area});
    EXPECT_FALSE(pan.involved);

    update_middle_pan(pan, {.held = true,
                            .pressed = true,
                            .pointer = Point{10, 10},
                            .press_position = Point{10, 10},
                            .area = area});
    update_middle_pan(
        pan, {.accepts_input = false, .held = true, .pointer = Point{50, 50}, .area = area});
    EXPECT_FALSE(pan.active);
    EXPECT_FALSE(pan.involved);
}

TEST(GestureTest, FineScrollLocksTheToolkitAndNotchesUnlock) {
    DocView view = gesture_view();
    std::vector<WheelEvent> touch = {{.dx = 3, .dy = -4, .unit = WheelUnit::Points}};
    auto out = fine_scroll(view, touch, true, false, 10.0);
    EXPECT_TRUE(out.cancel_toolkit_scroll);
    EXPECT_EQ(out.movement, (Point{3, -4}));
    EXPECT_DOUBLE_EQ(view.wheel_lock_until, 10.25);

    std::vector<WheelEvent> sideways = {
        {.dx = 2, .dy = 5, .unit = WheelUnit::Points, .shift = true}};
    out = fine_scroll(view, sideways, true, false, 10.1);
    EXPECT_EQ(out.movement, (Point{7, 0})) << "Shift adds both deltas sideways";

    // A page-turning view keeps the band still: only the sideways part moves.
    out = fine_scroll(view, touch, true, true, 10.2);
    EXPECT_EQ(out.movement, (Point{3, 0}));

    std::vector<WheelEvent> zoom = {{.dy = -1, .unit = WheelUnit::Points, .ctrl = true}};
    out = fine_scroll(view, zoom, true, false, 10.3);
    EXPECT_TRUE(out.cancel_toolkit_scroll) << "the lock still holds";
    EXPECT_EQ(out.movement, (Point{0, 0})) << "Ctrl events are the zoom's";

    std::vector<WheelEvent> notch = {{.dy = -1, .unit = WheelUnit::Lines}};
    out = fine_scroll(view, notch, true, false, 10.3);
    EXPECT_FALSE(out.cancel_toolkit_scroll);
    EXPECT_EQ(view.wheel_lock_until, 0);

    out = fine_scroll(view, touch, false, false, 11.0);
    EXPECT_FALSE(out.cancel_toolkit_scroll) << "outside the view nothing is taken";
}

TEST(GestureTest, WheelTurnsPagesOfANonContinuousView) {
    DocView view = gesture_view();
    view.continuous = false;
    std::vector<WheelEvent> notch = {{.dy = -1, .unit = WheelUnit::Lines}};
    feed_wheel_page_turns(view, notch, 5.0, true);
    EXPECT_EQ(view.current_page, 1u);
    std::vector<WheelEvent> with_ctrl = {{.dy = -1, .unit = WheelUnit::Lines, .ctrl = true}};
    feed_wheel_page_turns(view, with_ctrl, 9.0, true);
    EXPECT_EQ(view.current_page, 1u) << "Ctrl with the wheel zooms, never turns";
}

}  // namespace
}  // namespace desktop_ui::view
