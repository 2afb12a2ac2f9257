#include "desktop-ui/view/render_intake.h"

#include <gtest/gtest.h>

#include "desktop-ui/view/render_budget.h"
#include "desktop-ui/view/render_pump.h"
#include "desktop-ui/view/tests/fake_render_port.h"
#include "desktop-ui/view/tests/view_fixtures.h"
#include "render/text/text_types.h"

namespace desktop_ui::view {
namespace {

using testing::cached;
using testing::page_demand;
using testing::pages_of;
using testing::text_demand;
using testing::tile_demand;

std::shared_ptr<kv::render::PageText> text_with(std::vector<std::pair<std::string, float>> chars) {
    auto text = std::make_shared<kv::render::PageText>();
    for (auto& [c, y] : chars) {
        kv::render::TextChar ch;
        ch.text = c;
        ch.box = {0, y, 5, y + 10};
        text->chars.push_back(ch);
        text->line_ids.push_back(0);
        text->space_before.push_back(0);
    }
    return text;
}

struct IntakeTest : ::testing::Test {
    std::shared_ptr<testing::FakeTextureManager> manager =
        std::make_shared<testing::FakeTextureManager>();
    std::vector<ViewPage> pages = pages_of(100);
    DocView view = new_document_view(9, pages, DefaultView{});
    testing::FakeRenderPort pool;
    std::chrono::nanoseconds now{0};
    IntakeContext context{manager, [this] { return now; }};

    IntakeOutcome take() { return take_render_results(view, pool, context); }
};

TEST_F(IntakeTest, ResultsNoLongerWantedChangeNothing) {
    pool.answer(page_demand(1), 10, 10);
    const auto outcome = take();
    EXPECT_FALSE(outcome.repaint);
    EXPECT_TRUE(view.page_images.empty());
    EXPECT_TRUE(manager->live.empty());
}

TEST_F(IntakeTest, ImagesBecomeNamedTexturesAndSlowPagesAreNoted) {
    const auto page = page_demand(3);
    const auto tile = tile_demand(4, 512, 0, 4);
    RenderRequest thumb = page_demand(5, 0.25f, kThumbnailKeyBit | 7);
    view.pending_requests = {page, tile, thumb};
    view.awaited_pages = {3};
    view.stale_tiles.insert(tile_key_of(tile));
    pool.answer(page, 20, 10, 600);
    pool.answer(tile, 4, 4, 499);
    pool.answer(thumb, 5, 5);
    EXPECT_TRUE(take().repaint);
    ASSERT_TRUE(view.page_images.count(3));
    EXPECT_EQ(view.page_images.at(3).width, 20u);
    EXPECT_EQ(view.page_images.at(3).key, 65536u);
    EXPECT_TRUE(view.tiles.count(tile_key_of(tile)));
    EXPECT_TRUE(view.thumbnails.count(5));
    EXPECT_EQ(view.slow_pages, (std::unordered_set<std::uint64_t>{3}));
    EXPECT_TRUE(view.awaited_pages.empty());
    EXPECT_TRUE(view.stale_tiles.empty());
    std::vector<std::string> names;
    for (const auto& [id, texture] : manager->live) names.push_back(texture.name);
    EXPECT_EQ(names, (std::vector<std::string>{"page-DocId(9)-3", "tile-DocId(9)-4-512-0",
                                               "thumb-DocId(9)-5"}));
}

TEST_F(IntakeTest, PageBudgetEvictsFarthestButNeverThePagesOnScreen) {
    // Eight 16 MiB images fill the 128 MiB budget.
    for (std::uint64_t p = 0; p < 8; ++p)
        view.page_images.emplace(p * 10, cached(manager, 2048, 2048, 65536));
    view.current_page = 0;
    view.priority_pages = {70, 0};
    const auto request = page_demand(1);
    view.pending_requests = {request};
    pool.answer(request, 2048, 2048);
    take();
    EXPECT_TRUE(view.page_images.count(1));
    EXPECT_FALSE(view.page_images.count(60));  // farthest page not on screen
    EXPECT_TRUE(view.page_images.count(70));

    // With only pages on screen left, another page is refused ...
    view.page_images.clear();
    for (std::uint64_t p = 0; p < 8; ++p)
        view.page_images.emplace(p, cached(manager, 2048, 2048, 65536));
    view.priority_pages = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    const auto other = page_demand(20);
    const auto visible = page_demand(8);
    view.pending_requests = {other, visible};
    pool.answer(other, 2048, 2048);
    pool.answer(visible, 2048, 2048);
    take();
    EXPECT_FALSE(view.page_images.count(20));
    // ... and leaves the pending list, remembered so it is not asked for again;
    // a page on screen is stored beyond the budget.
    EXPECT_EQ(view.pending_requests, (std::vector<RenderRequest>{visible}));
    EXPECT_TRUE(view.refused_requests.count(other));
    EXPECT_TRUE(view.page_images.count(8));
    EXPECT_EQ(view.page_images.size(), 9u);
}

TEST_F(IntakeTest, TilesOfOtherZoomsMakeRoomForTheCurrentOnes) {
    // 128 one-MiB tiles of an old zoom fill the tile budget.
    for (std::uint32_t i = 0; i < 128; ++i) {
        view.tiles.emplace(TileKey{1, 1000, i * 512, 0}, cached(manager, 512, 512, 1000));
    }
    const auto tile = tile_demand(1, 0, 0);
    view.pending_requests = {tile};
    pool.answer(tile, 512, 512);
    take();
    EXPECT_TRUE(view.tiles.count(tile_key_of(tile)));
    EXPECT_EQ(view.tiles.size(), 128u);

    // Tiles of the current zoom beyond the budget are refused, nothing evicted.
    view.tiles.clear();
    for (std::uint32_t i = 0; i < 128; ++i) {
        view.tiles.emplace(TileKey{1, 65536, i * 512, 512}, cached(manager, 512, 512, 65536));
    }
    view.pending_requests = {tile};
    pool.answer(tile, 512, 512);
    take();
    EXPECT_FALSE(view.tiles.count(tile_key_of(tile)));
    EXPECT_EQ(view.tiles.size(), 128u);
    EXPECT_TRUE(view.pending_requests.empty());
}

TEST_F(IntakeTest, FailuresAreRememberedAndLeaveThePendingList) {
    const auto page = page_demand(2);
    const auto text = text_demand(3);
    view.pending_requests = {page, text};
    pool.fail(page, "damaged content");
    pool.fail(text, "");
    take();
    EXPECT_EQ(view.page_errors.at(2), "damaged content");
    EXPECT_TRUE(view.text_failed_pages.count(3));
    EXPECT_TRUE(view.pending_requests.empty());

    // The pump then has nothing outstanding and stops repainting.
    view.priority_pages = {2};
    view.render_demands = {page_demand(2)};
    PumpTab tab{&view, &pool, &pages};
    const auto outcome = render_pump(std::span(&tab, 1), 0, 1.0f, context);
    EXPECT_FALSE(outcome.repaint_after);
}

TEST_F(IntakeTest, OneCallIsBoundedByCountBytesAndTime) {
    for (std::uint64_t p = 0; p < 12; ++p) {
        view.pending_requests.push_back(page_demand(p));
        pool.answer(page_demand(p), 4, 4);
    }
    EXPECT_EQ(take().taken, 8);
    pool.inline_mode = true;
    EXPECT_EQ(take().taken, 1);
    pool.inline_mode = false;

    // A 5000 × 5000 image (100,000,000 bytes) is stored and ends the call.
    view.priority_pages = {12};
    view.pending_requests = {page_demand(12), page_demand(3)};
    pool.results.clear();
    pool.answer(page_demand(12), 5000, 5000);
    pool.answer(page_demand(3), 4, 4);
    EXPECT_EQ(take().taken, 1);
    EXPECT_TRUE(view.page_images.count(12));

    // More than 4 ms after the start ends the call too: each reading of the
    // clock is 3 ms later, so the second result is taken at 6 ms and is the last.
    context.clock = [this] { return now += std::chrono::milliseconds(3); };
    pool.results.clear();
    for (std::uint64_t p = 20; p < 24; ++p) {
        view.pending_requests.push_back(page_demand(p));
        pool.answer(page_demand(p), 4, 4);
    }
    EXPECT_EQ(take().taken, 2);
}

TEST_F(IntakeTest, ArrivingTextsRenewFindHitsAndScrollToTheFirst) {
    view.find_open = true;
    view.find_searched = "x";
    view.current_page = 5;
    view.pending_requests = {text_demand(2), text_demand(8), text_demand(9)};
    pool.results.push_back({});
    pool.results.back().request = text_demand(2);
    pool.results.back().page_text = text_with({{"x", 100}, {"y", 200}});
    take();
    ASSERT_EQ(view.find_hits.size(), 1u);
    EXPECT_EQ(view.find_current, 0u);  // before the current page, but the only one
    ASSERT_TRUE(view.scroll_request);
    EXPECT_EQ(view.scroll_request->page, 2u);

    view.scroll_request.reset();
    pool.results.push_back({});
    pool.results.back().request = text_demand(8);
    pool.results.back().page_text = text_with({{"x", 400}});
    take();
    ASSERT_EQ(view.find_hits.size(), 2u);
    EXPECT_EQ(view.find_current, 0u);  // the current hit stays current
    EXPECT_FALSE(view.scroll_request);
}

}  // namespace
}  // namespace desktop_ui::view
