#include "desktop-ui/view/render_pump.h"

#include <gtest/gtest.h>

#include "desktop-ui/view/tests/fake_render_port.h"
#include "desktop-ui/view/tests/view_fixtures.h"

namespace desktop_ui::view {
namespace {

using testing::cached;
using testing::page_demand;
using testing::pages_of;

struct PumpTest : ::testing::Test {
    std::shared_ptr<testing::FakeTextureManager> manager =
        std::make_shared<testing::FakeTextureManager>();
    std::vector<ViewPage> pages = pages_of(10);
    DocView a = new_document_view(1, pages, DefaultView{});
    DocView b = new_document_view(2, pages, DefaultView{});
    testing::FakeRenderPort pool_a, pool_b;
    IntakeContext context{manager};

    PumpOutcome pump(std::optional<std::size_t> active) {
        const PumpTab tabs[] = {{&a, &pool_a, &pages}, {&b, &pool_b, &pages}};
        return render_pump(tabs, active, 1.0f, context);
    }
};

TEST_F(PumpTest, SwitchingTabsReleasesTheOldTabButKeepsItsTexts) {
    a.page_images.emplace(0, cached(manager, 10, 10, 65536));
    a.thumbnails.emplace(1, cached(manager, 10, 10, 1));
    a.tiles.emplace(TileKey{0, 65536, 0, 0}, cached(manager, 10, 10, 65536));
    a.page_texts.emplace(0, nullptr);
    a.page_errors[3] = "bad";
    a.pending_requests = {page_demand(4)};
    pool_a.answer(page_demand(4), 1, 1);
    pump(1);
    EXPECT_TRUE(a.page_images.empty());
    EXPECT_TRUE(a.thumbnails.empty());
    EXPECT_TRUE(a.tiles.empty());
    EXPECT_TRUE(a.pending_requests.empty());
    ASSERT_EQ(pool_a.submissions.size(), 1u);
    EXPECT_TRUE(pool_a.submissions[0].empty());  // its queued work is cancelled
    EXPECT_TRUE(pool_a.results.empty());         // late results drained
    EXPECT_TRUE(a.page_texts.count(0));
    EXPECT_TRUE(a.page_errors.count(3));
    EXPECT_TRUE(manager->live.empty());
}

TEST_F(PumpTest, AnUnchangedPlanIsNotHandedOverAgain) {
    b.render_demands = {page_demand(2)};
    auto outcome = pump(1);
    ASSERT_EQ(pool_b.submissions.size(), 1u);
    EXPECT_EQ(b.pending_requests.size(), 1u);
    ASSERT_TRUE(outcome.repaint_after);
    EXPECT_DOUBLE_EQ(*outcome.repaint_after, 0.030);

    b.render_demands = {page_demand(2)};
    pump(1);
    EXPECT_EQ(pool_b.submissions.size(), 1u);

    // The result arrives; the next plan is empty and tells the pool so.
    pool_b.answer(page_demand(2), 612, 792);
    b.render_demands = {page_demand(2)};
    outcome = pump(1);
    EXPECT_TRUE(outcome.repaint_now);
    b.render_demands = {page_demand(2)};
    outcome = pump(1);
    EXPECT_EQ(pool_b.submissions.size(), 2u);
    EXPECT_TRUE(b.pending_requests.empty());
    EXPECT_FALSE(outcome.repaint_after);
}

TEST_F(PumpTest, TabsWithoutADocumentAndInlinePoolsAreLeftAlone) {
    a.page_images.emplace(0, cached(manager, 10, 10, 65536));
    pool_b.inline_mode = true;
    b.pending_requests = {page_demand(1)};
    pool_b.answer(page_demand(1), 1, 1);
    const PumpTab tabs[] = {{&a, nullptr, nullptr}, {&b, &pool_b, &pages}};
    render_pump(tabs, std::nullopt, 1.0f, context);
    EXPECT_EQ(a.page_images.size(), 1u);
    EXPECT_EQ(pool_b.results.size(), 1u);  // not drained
    EXPECT_TRUE(b.pending_requests.empty());
}

}  // namespace
}  // namespace desktop_ui::view
