#include "desktop-ui/view/frame_organise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using testing::pages_of;

DocView grid_view(std::size_t pages) {
    DocView view = new_document_view(1, pages_of(pages), DefaultView{});
    view.organize = true;
    return view;
}

TEST(OrganiseTest, ReorganisingNeedsTheEngineAndAssemblyOrChangeRights) {
    EXPECT_FALSE(can_reorganise(false, std::nullopt));
    EXPECT_TRUE(can_reorganise(true, std::nullopt));
    EXPECT_TRUE(can_reorganise(true, ReorganiseSecurity{false, 0}));
    EXPECT_FALSE(can_reorganise(true, ReorganiseSecurity{true, 0x4}));
    EXPECT_TRUE(can_reorganise(true, ReorganiseSecurity{true, 0x400}));
    EXPECT_TRUE(can_reorganise(true, ReorganiseSecurity{true, 0x8}));
}

TEST(OrganiseTest, DeleteNeverRemovesEveryPageAndEscapeClearsAfterIt) {
    DocView one = grid_view(1);
    auto out = organise_keys(one, true, true, false, {.delete_key = true});
    EXPECT_TRUE(out.delete_consumed);
    EXPECT_FALSE(one.pending_edit) << "the last page stays";

    DocView view = grid_view(5);
    view.current_page = 2;
    organise_keys(view, true, true, false, {.backspace = true});
    ASSERT_TRUE(view.pending_edit);
    EXPECT_EQ(view.pending_edit->kind, kv::engine::EditKind::DeletePages);
    EXPECT_EQ(view.pending_edit->pages, std::vector<std::uint64_t>{2});

    view.pending_edit.reset();
    view.selected_pages = {4, 0, 3};
    organise_keys(view, true, true, false, {.delete_key = true, .escape = true});
    EXPECT_EQ(view.pending_edit->pages, (std::vector<std::uint64_t>{0, 3, 4}));
    EXPECT_TRUE(view.selected_pages.empty());

    view.selected_pages = {0, 1, 2, 3, 4};
    view.pending_edit.reset();
    organise_keys(view, true, true, false, {.delete_key = true});
    EXPECT_FALSE(view.pending_edit);
    EXPECT_EQ(view.selected_pages.size(), 5u) << "the selection stays";
}

TEST(OrganiseTest, KeysActOnlyWhenAllowedAndPasteWins) {
    DocView view = grid_view(3);
    EXPECT_EQ(organise_keys(view, true, true, false, {.copy = true, .paste = true}).command,
              PageCommand::Paste);
    EXPECT_EQ(organise_keys(view, true, true, false, {.copy = true, .cut = true}).command,
              PageCommand::Cut);
    for (auto [can, free, focused] :
         {std::tuple{false, true, false}, std::tuple{true, false, false},
          std::tuple{true, true, true}}) {
        auto out = organise_keys(view, can, free, focused, {.copy = true, .delete_key = true});
        EXPECT_EQ(out.command, PageCommand::None);
        EXPECT_FALSE(out.delete_consumed);
    }
    EXPECT_FALSE(view.pending_edit);
}

TEST(OrganiseTest, InsertionIndexFollowsTheNearestCellsHalf) {
    const std::vector<GridCell> cells = {{0, {0, 0, 100, 100}}, {1, {120, 0, 220, 100}}};
    EXPECT_EQ(grid_insertion_index(cells, {10, 50}), 0u);
    EXPECT_EQ(grid_insertion_index(cells, {80, 50}), 1u);
    EXPECT_EQ(grid_insertion_index(cells, {190, 50}), 2u) << "right half of the last cell";
    EXPECT_EQ(grid_insertion_index(cells, {500, 500}), 2u);
    EXPECT_EQ(grid_insertion_index(cells, {110, 50}), 1u) << "equal distance: the first cell";
    EXPECT_FALSE(grid_insertion_index({}, {0, 0}));

    auto after_last = drop_indicator(cells, 2, Point{190, 50}, true);
    ASSERT_TRUE(after_last.line);
    EXPECT_FLOAT_EQ((after_last.line->min_x + after_last.line->max_x) / 2, 217);
    EXPECT_FLOAT_EQ(after_last.line->min_y, 10);
    EXPECT_FLOAT_EQ(after_last.line->max_y, 90);
    EXPECT_EQ(after_last.badge, (Point{206, 66}));
    auto before_second = drop_indicator(cells, 1, std::nullopt, false);
    EXPECT_FLOAT_EQ((before_second.line->min_x + before_second.line->max_x) / 2, 123);
    EXPECT_FALSE(before_second.badge);
}

TEST(OrganiseTest, GridZoomClampsAndKeepsTheCellUnderThePointer) {
    const std::vector<GridCell> cells = {{3, {0, -50, 100, 40}}, {4, {0, 60, 100, 150}}};
    struct Case {
        std::optional<float> request;
        float expected;
        bool changed;
    } cases[] = {{10.0f, 3.0f, true},
                 {0.1f, 0.5f, true},
                 {std::numeric_limits<float>::quiet_NaN(), 1.0f, false},
                 {std::nullopt, 1.0f, false}};
    for (const auto& c : cases) {
        DocView view = grid_view(6);
        view.grid_zoom_request = c.request;
        GridZoomInputs in{.grid_area = {0, 0, 500, 500}, .cells = cells};
        EXPECT_EQ(update_grid_zoom(view, in), c.changed);
        EXPECT_FLOAT_EQ(view.grid_zoom, c.expected);
        EXPECT_FALSE(view.grid_zoom_request);
        if (c.changed) {
            EXPECT_EQ(view.grid_zoom_anchor, (std::pair<std::uint64_t, float>{3, -50}));
        }
    }

    DocView view = grid_view(6);
    view.grid_zoom_request = 2.0f;
    GridZoomInputs wheel{.wheel_factor = 1.1f,
                         .pointer_over_grid = true,
                         .pointer = Point{50, 100},
                         .grid_area = {0, 0, 500, 500},
                         .cells = cells};
    EXPECT_TRUE(update_grid_zoom(view, wheel));
    EXPECT_FLOAT_EQ(view.grid_zoom, 1.1f);
    EXPECT_FALSE(view.grid_zoom_request) << "the wheel drops a key request";
    EXPECT_EQ(view.grid_zoom_anchor, (std::pair<std::uint64_t, float>{4, 60}));

    wheel.pointer_over_grid = false;
    wheel.pointer = Point{900, 900};
    EXPECT_FALSE(update_grid_zoom(view, wheel)) << "outside the grid the wheel never zooms";
}

TEST(OrganiseTest, OnlyCoarseThumbnailsGetGridImages) {
    EXPECT_FLOAT_EQ(grid_thumbnail_scale(1.0f, 0), 1.0f);
    EXPECT_FLOAT_EQ(grid_thumbnail_scale(9.0f, 1), 4.0f) << "the display scale is capped at 4";
    // 300 wanted thumbnails share the budget as 512 would.
    EXPECT_NEAR(grid_thumbnail_scale(4.0f, 300), 0.98 * std::sqrt(25165824.0 / 512 / 307200.0),
                1e-4);
    EXPECT_EQ(grid_thumbnail_width(612, 792, 1.0f), 240u);
    EXPECT_EQ(grid_thumbnail_width(0, 0, 1.0f), 240u);
    EXPECT_EQ(grid_thumbnail_width(612, 792, std::numeric_limits<float>::quiet_NaN()), 1u);

    DocView view = grid_view(3);
    auto manager = std::make_shared<testing::FakeTextureManager>();
    for (std::uint64_t p = 0; p < 3; ++p) view.grid_images[p] = testing::cached(manager, 10, 10, 1);
    const auto pages = pages_of(3);
    auto kept = keep_grid_images(
        view, {{0, 200}, {1, 300}}, pages, 1.0f,
        {testing::page_demand(0), testing::page_demand(1), testing::page_demand(2)});
    EXPECT_EQ(kept, std::vector<std::uint64_t>{1}) << "0.9 × 200 is below 240; 0.9 × 300 is not";
    EXPECT_EQ(view.grid_images.size(), 1u);
    EXPECT_TRUE(view.grid_images.count(1));
    EXPECT_EQ(manager->live.size(), 1u) << "dropped grid images free their textures";
    ASSERT_EQ(view.render_demands.size(), 1u);
    EXPECT_EQ(view.render_demands[0].page, 1u);
}

TEST(OrganiseTest, OpeningAPageLeavesTheGrid) {
    DocView view = grid_view(4);
    open_page_from_grid(view, 2);
    EXPECT_FALSE(view.organize);
    EXPECT_EQ(view.current_page, 2u);
}

}  // namespace
}  // namespace desktop_ui::view
