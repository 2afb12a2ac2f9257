#include "desktop-ui/view/render_planner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "desktop-ui/view/render_budget.h"
#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using testing::cached;
using testing::page_demand;
using testing::pages_of;
using testing::text_demand;
using testing::tile_demand;

struct PlannerTest : ::testing::Test {
    std::shared_ptr<testing::FakeTextureManager> manager =
        std::make_shared<testing::FakeTextureManager>();
    std::vector<ViewPage> pages = pages_of(100);
    DocView view = new_document_view(1, pages, DefaultView{});

    std::vector<RenderRequest> plan(float ppp = 1.0f) {
        return plan_render_requests(view, pages, pages.size(), ppp);
    }
};

TEST_F(PlannerTest, AtMostTwentyFourPagesAreWantedAndKept) {
    for (std::uint64_t p = 0; p < 30; ++p) view.render_demands.push_back(page_demand(p));
    auto requests = plan();
    ASSERT_EQ(requests.size(), 24u);
    for (std::uint64_t p = 0; p < 24; ++p) EXPECT_EQ(requests[p].page, p);
    EXPECT_TRUE(view.render_demands.empty());

    // With 30 cached images and no demands, the 24 nearest the current page stay.
    for (std::uint64_t p = 0; p < 30; ++p)
        view.page_images.emplace(p, cached(manager, 10, 10, 65536));
    view.current_page = 29;
    EXPECT_TRUE(plan().empty());
    ASSERT_EQ(view.page_images.size(), 24u);
    EXPECT_FALSE(view.page_images.count(5));
    EXPECT_TRUE(view.page_images.count(6));
    EXPECT_EQ(manager->live.size(), 24u);
}

TEST_F(PlannerTest, PriorityPagesGoBeyondTheBudgetButNotWithoutBound) {
    // At scale 10 a page is 6120 × 7920 × 4 = 193,881,600 bytes.
    view.priority_pages = {3};
    view.render_demands = {page_demand(3, 10.0f), page_demand(4, 10.0f)};
    auto requests = plan();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].page, 3u);

    // A page too large even for the bound of the visible pages is not asked for.
    view.render_demands = {page_demand(3, 20.0f)};
    EXPECT_TRUE(plan().empty());
}

TEST_F(PlannerTest, CachedImagesAreNotAskedForUntilTheCacheIsReset) {
    view.page_images.emplace(2, cached(manager, 612, 792, 65536));
    view.render_demands = {page_demand(2)};
    EXPECT_TRUE(plan().empty());

    reset_render_cache(view);
    view.render_demands = {page_demand(2)};
    auto requests = plan();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].page, 2u);
    // The old image stays drawable until the new one arrives.
    EXPECT_TRUE(view.page_images.count(2));
}

TEST_F(PlannerTest, AVisiblePageWithoutItsImageHoldsBackThumbnailsAndTexts) {
    for (std::uint64_t p = 0; p < 30; ++p) view.page_texts.emplace(p, nullptr);
    view.thumbnails.emplace(50, cached(manager, 10, 10, 1));
    mark_thumbnail_wanted(view, 7, true);
    view.priority_pages = {0};
    view.render_demands = {page_demand(0), text_demand(0)};
    auto requests = plan();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].text);
    EXPECT_EQ(view.page_texts.size(), 30u);
    EXPECT_TRUE(view.thumbnails.count(50));

    // Once the page has its image, thumbnails, trimming and text follow.
    view.page_images.emplace(0, cached(manager, 612, 792, 65536));
    view.render_demands = {page_demand(0), text_demand(0)};
    requests = plan();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].page, 7u);
    EXPECT_TRUE(requests[0].variant & kThumbnailKeyBit);
    EXPECT_TRUE(requests[0].draw_flag);
    EXPECT_TRUE(requests[1].text);
    EXPECT_FALSE(view.thumbnails.count(50));
    EXPECT_EQ(view.page_texts.size(), 25u);  // priority page 0 plus the 24 nearest others
}

TEST_F(PlannerTest, ThumbnailScaleShrinksWithTheirNumber) {
    const auto factor_for = [&](std::size_t n, float ppp) {
        view.thumbnail_demand.clear();
        view.thumbnails.clear();
        for (std::size_t p = 0; p < n; ++p) mark_thumbnail_wanted(view, p, false);
        auto requests = plan(ppp);
        EXPECT_FALSE(requests.empty());
        // 612 × 792 pages fit the 240 × 320 box by width.
        return requests.front().scale / (240.0f / 612.0f);
    };
    EXPECT_NEAR(factor_for(1, 2.0f), 2.0f, 1e-5);
    EXPECT_NEAR(factor_for(1, 100.0f), 4.0f, 1e-5);
    EXPECT_NEAR(factor_for(1, 0.1f), 0.25f, 1e-5);
    EXPECT_NEAR(factor_for(64, 4.0f), std::sqrt(393216.0 / 307200.0) * 0.98, 1e-4);
}

TEST_F(PlannerTest, ThumbnailDemandKeepsAtMost256Pages) {
    view.page_count = 1000;
    for (std::uint64_t p = 0; p < 256; ++p) mark_thumbnail_wanted(view, p, true);
    mark_thumbnail_wanted(view, 300, true);
    EXPECT_EQ(view.thumbnail_demand.size(), 256u);
    EXPECT_EQ(view.thumbnail_demand.back().first, 255u);

    view.thumbnail_demand.clear();
    for (std::uint64_t p = 0; p < 256; ++p) mark_thumbnail_wanted(view, p, p != 10);
    mark_thumbnail_wanted(view, 300, false);  // ignored: full
    mark_thumbnail_wanted(view, 301, true);   // replaces the first unflagged entry
    EXPECT_EQ(view.thumbnail_demand[10], (std::pair<std::uint64_t, bool>{301, true}));
    mark_thumbnail_wanted(view, 5, false);
    EXPECT_TRUE(view.thumbnail_demand[5].second);  // a flag is never cleared
    mark_thumbnail_wanted(view, 5000, true);       // beyond the page count
    EXPECT_EQ(view.thumbnail_demand.size(), 256u);
}

TEST_F(PlannerTest, PageTextsAreTrimmedOnlyWhenNothingNeedsThemAll) {
    const auto fill = [&](std::uint64_t n) {
        view.page_texts.clear();
        for (std::uint64_t p = 0; p < n; ++p) view.page_texts.emplace(p, nullptr);
    };
    fill(24);
    plan();
    EXPECT_EQ(view.page_texts.size(), 24u);

    fill(40);
    view.find_open = true;
    view.find_searched = "word";
    plan();
    EXPECT_EQ(view.page_texts.size(), 40u);

    view.find_searched = "  ";
    view.current_page = 39;
    view.text_selection = PageTextSelection{{}, 0};
    plan();
    EXPECT_EQ(view.page_texts.size(), 25u);
    EXPECT_TRUE(view.page_texts.count(0));   // the selection's page
    EXPECT_TRUE(view.page_texts.count(16));  // the 24 nearest to page 39: 16..39
    EXPECT_FALSE(view.page_texts.count(15));
}

TEST_F(PlannerTest, TextDemandsComeLastWithoutAnyBudget) {
    view.render_demands = {text_demand(5)};
    for (std::uint64_t p = 0; p < 40; ++p) view.render_demands.push_back(page_demand(p, 4.0f));
    auto requests = plan();
    ASSERT_FALSE(requests.empty());
    EXPECT_TRUE(requests.back().text);
    EXPECT_EQ(requests.back().page, 5u);
}

TEST_F(PlannerTest, TilesWithinTheirBudgetAndOldTilesOfTheSameKeyDropped) {
    // 512 × 512 tiles are 1 MiB each: 128 fit.
    for (std::uint32_t i = 0; i < 130; ++i)
        view.render_demands.push_back(tile_demand(1, i * 512, 0));
    view.render_demands.push_back(tile_demand(1, 0, 0));  // repeated
    EXPECT_EQ(plan().size(), 128u);

    view.tiles.emplace(TileKey{1, 65536, 0, 0}, cached(manager, 512, 512, 65536));
    view.tiles.emplace(TileKey{1, 65536, 0, 512}, cached(manager, 512, 512, 65536));
    view.tiles.emplace(TileKey{1, 99999, 0, 0}, cached(manager, 512, 512, 99999));
    view.stale_tiles.insert(TileKey{1, 65536, 0, 0});
    view.stale_tiles.insert(TileKey{1, 65536, 0, 512});
    view.render_demands = {tile_demand(1, 0, 0)};
    auto requests = plan();
    ASSERT_EQ(requests.size(), 1u);    // cached but stale: asked for again
    EXPECT_EQ(view.tiles.size(), 2u);  // the undemanded tile of this key went, the other key stayed
    EXPECT_TRUE(view.tiles.count(TileKey{1, 99999, 0, 0}));
    EXPECT_EQ(view.stale_tiles.size(), 1u);
}

TEST_F(PlannerTest, FailedAndRefusedRequestsAreNotAskedForAgain) {
    view.page_errors[4] = "broken";
    view.refused_requests.insert(page_demand(6));
    view.priority_pages = {4, 6};
    mark_thumbnail_wanted(view, 4, true);
    view.render_demands = {page_demand(4), tile_demand(4, 0, 0), page_demand(6), page_demand(7)};
    auto requests = plan();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].page, 7u);

    // Invalidating the page makes it wanted again.
    invalidate_page(view, 4);
    invalidate_page(view, 6);
    view.render_demands = {page_demand(4), page_demand(6)};
    EXPECT_EQ(plan().size(), 2u);
}

}  // namespace
}  // namespace desktop_ui::view
