#include "desktop-ui/canvas/select_page_tools.h"

#include <gtest/gtest.h>

#include "desktop-ui/canvas/image_pick_placements.h"
#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "engine/session.h"
#include "render/text/text_query.h"

namespace desktop_ui::page_tools {
namespace {

// The real page with two pictures and two lines of text, shown 1:1.
struct RealPage {
    kv::render::SharedPageText text;
    std::vector<Placement> placements;
    std::vector<kv::render::LinkEntry> links;
    PageToolsPage page;

    bool load() {
        const auto path = testing::testdata("pdf20examples/PDF 2.0 image with BPC.pdf");
        if (!std::filesystem::exists(path)) return false;
        const auto bytes = kv::testsupport::read_file_bytes(path);
        text = kv::testsupport::extract_page_text(bytes);
        auto doc = kv::engine::load_document_from_bytes("a.pdf", bytes, std::nullopt);
        placements = page_placements(*doc, 0);
        kv::render::LinkEntry link;
        link.target = std::string("https://example.org/");
        link.rect = {360, 116, 460, 216};  // over the second picture
        links = {link};
        page.page_count = 1;
        page.map = {{0, 0, 612, 396}, 612, 396, 0};
        page.geometry = {{0, 0, 612, 396}, 612, 396, 0};
        page.text = text.get();
        page.placements = &placements;
        page.links = &links;
        return true;
    }
};

PageToolsGate default_tool() {
    PageToolsGate gate;
    gate.selection = {true, false, true};
    gate.links.select_tool = true;
    gate.select_tool = true;
    return gate;
}

PagePointer press(Point at, double now) {
    PagePointer p{at, at};
    p.primary_pressed = true;
    p.now = now;
    return p;
}

PagePointer release(Point at, double now) {
    PagePointer p{at, at};
    p.clicked = true;
    p.now = now;
    return p;
}

TEST(PageTools, DefaultToolOnARealPage) {
    RealPage r;
    if (!r.load()) GTEST_SKIP() << "public test files are not present";
    PageToolsState state;
    view::DocView view;
    view.page_texts[0] = r.text;
    const auto gate = default_tool();

    // A click on the first picture picks it; the text is not touched.
    const Point on_picture{120, 396 - 220};
    run_page_tools(state, view, r.page, press(on_picture, 1), gate, false);
    auto frame = run_page_tools(state, view, r.page, release(on_picture, 1.05), gate, false);
    EXPECT_EQ(state.pick.state, 1u);
    EXPECT_EQ(state.pick.placement, 0u);
    EXPECT_TRUE(frame.pick);
    EXPECT_FALSE(view.text_selection);

    // The second picture lies under a link: the pointing hand, the address
    // as hover text, and the click hands the link over.
    const Point on_link{400, 396 - 150};
    state.links = {};
    run_page_tools(state, view, r.page, press(on_link, 5), gate, false);
    frame = run_page_tools(state, view, r.page, release(on_link, 5.05), gate, false);
    EXPECT_EQ(frame.cursor, PageCursor::PointingHand);
    ASSERT_TRUE(state.links.hover);
    EXPECT_EQ(state.links.hover->text, "https://example.org/");
    EXPECT_TRUE(state.links.pending_action);
    EXPECT_EQ(state.pick.placement, 0u) << "the picture under the link is not picked";

    // A double-click on a word selects it and drops the pick.
    const auto& c = r.text->chars[2].box;
    const Point on_word{(c.x0 + c.x1) / 2, (c.y0 + c.y1) / 2};
    for (double t : {10.0, 10.1}) {
        run_page_tools(state, view, r.page, press(on_word, t), gate, false);
        frame = run_page_tools(state, view, r.page, release(on_word, t + 0.02), gate, false);
    }
    EXPECT_EQ(state.pick.state, 0u);
    ASSERT_TRUE(view.text_selection);
    const auto word = kv::render::word_range_at(*r.text, 2);
    EXPECT_EQ(view.text_selection->selection.first, word->first);
    EXPECT_EQ(view.text_selection->selection.last, word->second);
    EXPECT_EQ(frame.cursor, PageCursor::TextBeam);
    EXPECT_FALSE(frame.text.fills.empty());
}

TEST(PageTools, RectangleToolsTakeThePointer) {
    RealPage r;
    if (!r.load()) GTEST_SKIP() << "public test files are not present";
    PageToolsState state;
    view::DocView view;
    view.page_texts[0] = r.text;
    auto gate = default_tool();
    gate.rectangle = RectangleTool::ZoomOrSnapshot;
    gate.select_tool = false;
    const Point from{100, 100}, to{200, 150};
    PagePointer start{to, from};
    start.drag_started = start.dragging = true;
    auto frame = run_page_tools(state, view, r.page, start, gate, true);
    EXPECT_EQ(frame.cursor, PageCursor::Crosshair);
    EXPECT_TRUE(frame.area.outline);
    PagePointer stop{to, from};
    stop.drag_stopped = true;
    run_page_tools(state, view, r.page, stop, gate, false);
    ASSERT_TRUE(state.area);
    EXPECT_FALSE(view.text_selection) << "the drag selected no text";

    gate.rectangle = RectangleTool::Crop;
    gate.crop_allowed = false;
    EXPECT_EQ(run_page_tools(state, view, r.page, start, gate, true).cursor,
              PageCursor::NotAllowed);
}

}  // namespace
}  // namespace desktop_ui::page_tools
