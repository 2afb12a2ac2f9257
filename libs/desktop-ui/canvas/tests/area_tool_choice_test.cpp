#include "desktop-ui/canvas/area_tool_choice.h"

#include <gtest/gtest.h>

#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "desktop-ui/view/frame_tools.h"
#include "engine/session.h"

namespace desktop_ui::page_tools {
namespace {

namespace ft = view::frame_tool;

// A letter page at 1:1 from (100, 50).
PageToolsPage letter_page(std::uint64_t page) {
    PageToolsPage p;
    p.page = page;
    p.page_count = 5;
    p.map = {{100, 50, 712, 842}, 612, 792, 0};
    return p;
}

std::vector<PagePointer> gesture(Point from, Point to) {
    PagePointer press{from, from};
    press.primary_pressed = true;
    PagePointer start{to, from};
    start.drag_started = start.dragging = true;
    PagePointer stop{to, from};
    stop.drag_stopped = true;
    return {press, start, stop};
}

// Drags over page 2 with the rectangle tool the frame tool runs.
void drag_with(std::uint8_t tool, bool crop_allowed, PageToolsState& tools, view::DocView& view,
               Point from, Point to) {
    PageToolsGate gate;
    gate.rectangle = rectangle_tool_of(tool);
    gate.crop_allowed = crop_allowed;
    for (const auto& in : gesture(from, to))
        run_page_tools(tools, view, letter_page(2), in, gate, false);
}

TEST(AreaToolChoice, EachToolRunsItsRectangleTool) {
    const struct {
        std::uint8_t tool;
        RectangleTool want;
    } cases[] = {
        {ft::kDefault, RectangleTool::None},
        {ft::kHand, RectangleTool::None},
        {ft::kComment, RectangleTool::None},
        {ft::kMarqueeZoom, RectangleTool::ZoomOrSnapshot},
        {ft::kSnapshot, RectangleTool::ZoomOrSnapshot},
        {ft::kCrop, RectangleTool::Crop},
    };
    for (const auto& c : cases) EXPECT_EQ(rectangle_tool_of(c.tool), c.want) << int(c.tool);
}

TEST(AreaToolChoice, AMarqueeDragZoomsTheViewOnce) {
    AppState state;
    view::DocView view;
    view.viewport_rect = {0, 0, 800, 600};
    view.page_rects = {{2, {100, 50, 712, 842}}};
    view.zoom = 1;
    PageToolsState tools;
    drag_with(ft::kMarqueeZoom, false, tools, view, {200, 150}, {400, 300});
    const auto area = take_finished_area(tools);
    ASSERT_TRUE(area);
    EXPECT_EQ(area->page, 2u);
    EXPECT_FLOAT_EQ(area->screen.width(), 200);
    // Points from the page's top-left corner.
    EXPECT_FLOAT_EQ(area->page_rect[0], 100);
    EXPECT_FLOAT_EQ(area->page_rect[1], 100);
    EXPECT_FALSE(take_finished_area(tools)) << "the area is taken once";
    view::apply_finished_drag(state, view, ft::kMarqueeZoom, *area, std::nullopt, {});
    EXPECT_FLOAT_EQ(view.zoom, 4.0f);  // a 200 x 150 area in an 800 x 600 view
    EXPECT_FALSE(view.pending_edit);

    // The default tool leaves no area at all.
    drag_with(ft::kDefault, false, tools, view, {200, 150}, {400, 300});
    EXPECT_FALSE(take_finished_area(tools));
}

TEST(AreaToolChoice, ASnapshotDragCopiesThroughTheFrame) {
    AppState state;
    view::DocView view;
    PageToolsState tools;
    drag_with(ft::kSnapshot, false, tools, view, {200, 150}, {260, 190});
    const auto area = take_finished_area(tools);
    ASSERT_TRUE(area);
    std::vector<std::array<float, 4>> copied;
    view::apply_finished_drag(
        state, view, ft::kSnapshot, *area, std::nullopt,
        [&](std::uint64_t page, const std::array<float, 4>& rect)
            -> tl::expected<std::pair<std::uint32_t, std::uint32_t>, std::string> {
            EXPECT_EQ(page, 2u);
            copied.push_back(rect);
            return std::pair<std::uint32_t, std::uint32_t>{60, 40};
        });
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_FLOAT_EQ(copied[0][2] - copied[0][0], 60);
    EXPECT_EQ(state.status, "The selected area has been copied (60 \u00D7 40 pixels)");
}

TEST(AreaToolChoice, ACropDragBecomesThePendingEditWhereCroppingIsAllowed) {
    view::DocView view;
    PageToolsState tools;
    drag_with(ft::kCrop, false, tools, view, {200, 150}, {300, 250});
    EXPECT_FALSE(view.pending_edit);
    drag_with(ft::kCrop, true, tools, view, {200, 150}, {300, 250});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::SetPageBoxes);
    EXPECT_EQ(view.pending_edit->pages, std::vector<std::uint64_t>{2});
    EXPECT_FALSE(take_finished_area(tools)) << "a crop leaves no zoom or snapshot area";
}

TEST(AreaToolChoice, CroppingNeedsAnOpenDocument) {
    AppState state;
    state.tabs.emplace_back().doc_id = 1;
    EXPECT_FALSE(crop_allowed_in_tab(state, 0));
    EXPECT_FALSE(crop_allowed_in_tab(state, 3));
    const auto path = testing::testdata("pdf20examples/PDF 2.0 image with BPC.pdf");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "public test files are not present";
    auto doc = kv::engine::load_open_document({}, "a.pdf", std::nullopt,
                                              kv::testsupport::read_file_bytes(path), std::nullopt);
    ASSERT_TRUE(doc);
    testing::add_document(state, 1, std::move(*doc));
    EXPECT_TRUE(crop_allowed_in_tab(state, 0));
}

}  // namespace
}  // namespace desktop_ui::page_tools
