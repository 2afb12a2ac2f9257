#include "desktop-ui/canvas/area_tools.h"

#include <gtest/gtest.h>

#include <cstring>

#include "desktop-ui/canvas/area_snapshot.h"
#include "desktop-ui/canvas/tests/page_text_fixture.h"
#include "engine/session.h"
#include "platform/clipboard_x11.h"

namespace desktop_ui::page_tools {
namespace {

// A letter page at 1:1 from (100, 50), turned by the view.
PageMapping letter(std::uint16_t rotation = 0) {
    const bool turned = rotation == 90 || rotation == 270;
    return {{100, 50, 100 + (turned ? 792.0f : 612.0f), 50 + (turned ? 612.0f : 792.0f)},
            612,
            792,
            rotation};
}

template <class T>
void expect_near4(const std::array<T, 4>& got, std::array<double, 4> want) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-3) << i;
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

TEST(AreaTools, ZoomAndSnapshotAreas) {
    {
        AreaDrag drag;
        std::optional<AreaResult> result;
        for (const auto& in : gesture({110, 60}, {2000, 160}))
            zoom_snapshot_step(drag, result, 3, letter(), in);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->page, 3u);
        EXPECT_EQ(result->screen, (view::ScreenRect{110, 60, 712, 160}));  // clamped into the page
        expect_near4(result->page_area, {10, 10, 612, 110});
        EXPECT_FALSE(drag.active);
    }
    {
        // On a page shown turned by 90 degrees the area is measured on the unturned page.
        AreaDrag drag;
        std::optional<AreaResult> result;
        for (const auto& in : gesture({110, 60}, {210, 160}))
            zoom_snapshot_step(drag, result, 0, letter(90), in);
        ASSERT_TRUE(result);
        EXPECT_NEAR(result->page_area[0], 10, 1e-3);
        EXPECT_NEAR(result->page_area[1], 792 - 110, 1e-3);
        EXPECT_NEAR(result->page_area[2], 110, 1e-3);
        EXPECT_NEAR(result->page_area[3], 792 - 10, 1e-3);
    }
    {
        // A drag that starts outside the page starts nothing, even ending on it.
        AreaDrag drag;
        std::optional<AreaResult> result;
        for (const auto& in : gesture({50, 60}, {300, 300}))
            zoom_snapshot_step(drag, result, 0, letter(), in);
        EXPECT_FALSE(result);
        // A click leaves a zero-size area at the pointer.
        PagePointer click{Point{200, 250}};
        click.clicked = true;
        EXPECT_EQ(zoom_snapshot_step(drag, result, 0, letter(), click).cursor,
                  AreaCursor::Crosshair);
        ASSERT_TRUE(result);
        expect_near4(result->page_area, {100, 200, 100, 200});
    }
}

TEST(AreaTools, ZoomToTheArea) {
    struct {
        view::ScreenRect area;
        float zoom;
    } cases[] = {
        {{300, 300, 300, 300}, 1.5f},   // a click
        {{300, 300, 305, 340}, 1.5f},   // too thin to fit
        {{300, 300, 306, 306}, 64.0f},  // 600 / 6 times, held at 64
        {{100, 100, 500, 400}, 2.0f},   // 800 x 600 view: the area fills it
    };
    for (const auto& c : cases) {
        view::DocView v;
        v.viewport_rect = {0, 0, 800, 600};
        v.page_rects = {{2, {0, 0, 612, 792}}};
        v.zoom = 1;
        zoom_to_area(v, {c.area, 2, {}}, {0, 0, 612, 792});
        EXPECT_FLOAT_EQ(v.zoom, c.zoom);
        ASSERT_TRUE(v.zoom_focus);
        EXPECT_EQ(v.zoom_focus->page, 2u);
        EXPECT_FLOAT_EQ(v.zoom_focus->fx, (c.area.min_x + c.area.max_x) / 2 / 612);
        EXPECT_EQ(v.fit_mode, FitMode::None);
    }
}

TEST(AreaTools, CropRectangles) {
    view::ViewPage geometry;  // letter, media box at the origin
    {
        view::DocView v;
        AreaDrag drag;
        CropOutcome out;
        for (const auto& in : gesture({200, 150}, {300, 250}))
            out = crop_step(drag, v, true, 1, letter(), geometry, in);
        ASSERT_TRUE(v.pending_edit);
        EXPECT_EQ(v.pending_edit->kind, kv::engine::EditKind::SetPageBoxes);
        EXPECT_EQ(v.pending_edit->box, kv::engine::PageBoxKind::Crop);
        EXPECT_EQ(v.pending_edit->pages, std::vector<std::uint64_t>{1});
        EXPECT_TRUE(v.pending_edit->flag);
        // Screen y 150..250 is PDF y 792 - 100 .. 792 - 200.
        expect_near4(v.pending_edit->rect, {100, 592, 200, 692});
    }
    {
        view::DocView v;
        AreaDrag drag;
        CropOutcome out;
        const auto steps = gesture({200, 150}, {203, 250});
        out = crop_step(drag, v, true, 0, letter(), geometry, steps[1]);
        EXPECT_EQ(out.drawing.shade.size(), 4u);
        ASSERT_TRUE(out.drawing.outline);
        crop_step(drag, v, true, 0, letter(), geometry, steps[2]);
        EXPECT_FALSE(v.pending_edit) << "3 x 100 crops nothing";
    }
    {
        view::DocView v;
        AreaDrag drag;
        for (const auto& in : gesture({200, 150}, {300, 250})) {
            EXPECT_EQ(crop_step(drag, v, false, 0, letter(), geometry, in).drawing.cursor,
                      AreaCursor::NotAllowed);
        }
        EXPECT_FALSE(v.pending_edit);
        PagePointer twice{Point{200, 200}};
        twice.toolkit_double_click = true;
        const auto out = crop_step(drag, v, true, 4, letter(), geometry, twice);
        EXPECT_TRUE(out.open_page_boxes);
        EXPECT_EQ(v.current_page, 4u);
    }
}

std::uint32_t px(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    const std::uint8_t bytes[4] = {r, g, b, a};
    std::uint32_t out;
    std::memcpy(&out, bytes, 4);
    return out;
}

TEST(FitVisible, InkedBoxIgnoresPaleAndFaintPixels) {
    std::vector<std::uint32_t> pixels(20 * 10, px(255, 255, 255, 255));
    EXPECT_FALSE(inked_box(pixels, 20, 10));
    pixels[3 * 20 + 4] = px(240, 240, 240, 255);  // pale grey
    pixels[5 * 20 + 6] = px(0, 0, 0, 16);         // faint
    EXPECT_FALSE(inked_box(pixels, 20, 10));
    pixels[2 * 20 + 8] = px(239, 255, 255, 255);
    pixels[7 * 20 + 12] = px(0, 0, 0, 17);
    EXPECT_EQ(inked_box(pixels, 20, 10), (PixelBox{8, 2, 13, 8}));
    EXPECT_FALSE(inked_box(std::span(pixels).first(10), 20, 10)) << "a short picture";
}

TEST(FitVisible, NarrowColumnFillsTheView) {
    // A column from 40 % to 60 % of the width, starting at 10 % of the height.
    const PixelBox ink{400, 100, 600, 900};
    const auto fit = fit_visible_target(ink, 1000, 1000, 0, 2, 600, 1032, 1.0f);
    ASSERT_TRUE(fit);
    EXPECT_FLOAT_EQ(fit->zoom, 1000.0f / 120.0f);
    EXPECT_FLOAT_EQ(*fit->anchor.fx, 0.4f);
    EXPECT_FLOAT_EQ(*fit->anchor.fy, 0.1f);
    EXPECT_EQ(fit->anchor.offset_x, 16);
    EXPECT_EQ(fit->anchor.offset_y, 28);
    // Turned by 90: the column's rows become the width.
    const auto turned = fit_visible_target(ink, 1000, 1000, 90, 2, 600, 1032, 1.0f);
    EXPECT_FLOAT_EQ(turned->zoom, 1000.0f / 480.0f);
    EXPECT_FLOAT_EQ(*turned->anchor.fx, 0.1f);
    EXPECT_FLOAT_EQ(*turned->anchor.fy, 0.4f);
}

struct FakeClipboard : platform::SystemClipboard {
    std::vector<platform::ClipboardOffer> offers;
    tl::expected<void, std::string> offer(platform::ClipboardOffer o) override {
        offers.push_back(std::move(o));
        return {};
    }
};

TEST(Snapshot, PixelAreas) {
    const auto tiny = snapshot_pixels({10, 10, 10.1f, 10.1f}, 1, 1);
    ASSERT_TRUE(tiny);
    EXPECT_EQ(tiny->width, 1u);
    EXPECT_EQ(tiny->height, 1u);
    EXPECT_EQ(tiny->left, 10u);
    const auto high = snapshot_pixels({0, 0, 100, 50}, 2, 64);
    EXPECT_FLOAT_EQ(high->scale, 8);
    EXPECT_EQ(high->width, 800u);
    EXPECT_FLOAT_EQ(snapshot_pixels({0, 0, 1, 1}, 1, 0.08f)->scale, 0.5f);
    EXPECT_EQ(snapshot_pixels({0, 0, 1001, 1000}, 1, 8).error(),
              "the area is too large at this zoom");
    EXPECT_TRUE(snapshot_pixels({0, 0, 1000, 1000}, 1, 8));
    EXPECT_EQ(snapshot_message(Picture{30, 20, {}}),
              "The selected area has been copied (30 \u00D7 20 pixels)");
}

TEST(Snapshot, RealPageAreaGoesToTheClipboardAsPng) {
    const auto path = testing::testdata("pdf20examples/PDF 2.0 image with BPC.pdf");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "public test files are not present";
    const auto bytes = kv::testsupport::read_file_bytes(path);
    FakeClipboard clipboard;
    const auto picture =
        render_snapshot(bytes, std::nullopt, 0, {0, 0, 300, 200}, 1, 1.5f, clipboard);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, 450u);
    EXPECT_EQ(picture->height, 300u);
    ASSERT_EQ(clipboard.offers.size(), 1u);
    const auto& [target, png] = clipboard.offers[0].formats.at(0);
    EXPECT_EQ(target, "image/png");
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    EXPECT_TRUE(inked_box(picture->pixels, picture->width, picture->height))
        << "the area shows the page";

    view::DocView v;
    v.viewport_width = 1000;
    v.pages_on_screen = {{0, {0, 0, 612, 792}, 1, 0}};
    const auto fit = fit_visible_content(v, bytes, std::nullopt, 0, {612, 792});
    ASSERT_TRUE(fit) << fit.error();
    ASSERT_TRUE(*fit);
    EXPECT_GT((*fit)->zoom, 1.0f);
    v.pages_on_screen.clear();
    EXPECT_FALSE(*fit_visible_content(v, bytes, std::nullopt, 0, {612, 792}))
        << "the page is not laid out";
    EXPECT_FALSE(fit_visible_content(v, std::make_shared<const std::vector<std::uint8_t>>(3, 'x'),
                                     std::nullopt, 0, {612, 792}));
}

TEST(Snapshot, TheToolsAreaFromTheDocumentView) {
    const auto path = testing::testdata("pdf20examples/PDF 2.0 image with BPC.pdf");
    if (!std::filesystem::exists(path)) GTEST_SKIP() << "public test files are not present";
    AppState state;
    auto doc = kv::engine::load_open_document({}, "a.pdf", std::nullopt,
                                              kv::testsupport::read_file_bytes(path), std::nullopt);
    ASSERT_TRUE(doc);
    testing::add_document(state, 1, std::move(*doc));
    DocView view;
    view.doc_id = 1;
    view.zoom = 2;
    view.viewport_width = 800;
    view.pages_on_screen = {{0, {0, 0, 1224, 792}, 2, 0}};
    state.tabs.push_back(std::move(view));
    FakeClipboard clipboard;
    EXPECT_FALSE(snapshot_of_area(state, 0, 0, {10, 10, 11.9f, 100}, 1, clipboard));
    EXPECT_FALSE(state.status) << "a 1.9-unit-wide area does nothing at all";
    const auto picture = snapshot_of_area(state, 0, 0, {10, 10, 60, 40}, 1, clipboard);
    ASSERT_TRUE(picture);
    EXPECT_EQ(state.status, "The selected area has been copied (100 \u00D7 60 pixels)");
    EXPECT_EQ(clipboard.offers.size(), 1u);

    const std::vector<view::ViewPage> pages{{{0, 0, 612, 396}, 612, 396, 0}};
    EXPECT_FALSE(fit_visible_in_tab(state, 0, pages));
    EXPECT_GT(state.tabs[0].zoom, 0.08f);
    ASSERT_TRUE(state.tabs[0].link_anchor);
    EXPECT_EQ(state.tabs[0].link_anchor->offset_x, 16);
    EXPECT_EQ(fit_visible_in_tab(state, 3, pages), "no document");
    state.tabs[0].doc_id = 99;  // a document that is not open
    EXPECT_EQ(fit_visible_in_tab(state, 0, pages), "no document");
}

}  // namespace
}  // namespace desktop_ui::page_tools
