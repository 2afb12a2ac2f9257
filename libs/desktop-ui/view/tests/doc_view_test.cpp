#include "desktop-ui/view/doc_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/view/tests/fake_texture_manager.h"

namespace desktop_ui::view {
namespace {

std::vector<ViewPage> pages_of(std::size_t n, float height = 792) {
    std::vector<ViewPage> pages(n);
    for (auto& page : pages) page.height = height;
    return pages;
}

CachedImage image(const std::shared_ptr<testing::FakeTextureManager>& manager, std::uint32_t w,
                  std::uint32_t h, std::uint64_t key) {
    std::vector<std::uint32_t> pixels(std::size_t{w} * h, 0xff0000ffu);
    auto texture = ViewTexture::upload(manager, "page", pixels, w, h);
    return CachedImage{std::move(*texture), w, h, key};
}

TEST(DocViewTest, NewViewTakesDefaultsAndStartsEmpty) {
    const DefaultView defaults{2.5f, FitMode::None, PageLayout::TwoUp, false, true};
    DocView view = new_document_view(7, pages_of(3, 500), defaults);
    EXPECT_EQ(view.doc_id, 7u);
    EXPECT_EQ(view.page_count, 3u);
    EXPECT_EQ(view.page_heights, (std::vector<float>{500, 500, 500}));
    EXPECT_EQ(view.current_page, 0u);
    EXPECT_EQ(view.page_number_text, "1");
    EXPECT_EQ(view.zoom, 2.5f);
    EXPECT_EQ(view.fit_mode, FitMode::None);
    EXPECT_EQ(view.layout, PageLayout::TwoUp);
    EXPECT_FALSE(view.continuous);
    EXPECT_TRUE(view.highlight_fields);
    EXPECT_EQ(view.viewport_width, 800);
    EXPECT_EQ(view.viewport_height, 600);
    EXPECT_TRUE(view.viewport_rect.is_empty());
    EXPECT_TRUE(std::isinf(view.viewport_rect.min_x) && view.viewport_rect.min_x > 0);
    EXPECT_EQ(view.wheel_flip_direction, 2);
    EXPECT_EQ(view.wheel_gesture_state, 2);
    EXPECT_TRUE(std::isinf(view.wheel_last_event) && view.wheel_last_event < 0);
    EXPECT_FALSE(view.find_open);

    DocView empty = new_document_view(8, {}, DefaultView{});
    EXPECT_EQ(empty.page_count, 0u);
    EXPECT_EQ(empty.current_page, 0u);
    EXPECT_EQ(empty.page_number_text, "1");
}

TEST(DocViewTest, DeletingLastPagesFollowsTheNewPageList) {
    auto manager = std::make_shared<testing::FakeTextureManager>();
    DocView view = new_document_view(1, pages_of(10), DefaultView{});
    view.current_page = 9;
    view.selected_pages = {1, 5, 8, 9};
    view.page_select_anchor = 8;
    view.scroll_request = ScrollRequest{3, 0.5f};
    view.link_anchor = LinkAnchor{};
    view.page_images.emplace(9, image(manager, 4, 4, 65536));
    view.tiles.emplace(TileKey{2, 65536, 0, 0}, image(manager, 4, 4, 65536));
    view.pending_requests.push_back(RenderRequest{});
    view.page_errors[4] = "broken";

    set_view_pages(view, pages_of(6));
    EXPECT_EQ(view.page_count, 6u);
    EXPECT_EQ(view.page_heights.size(), 6u);
    EXPECT_EQ(view.current_page, 5u);
    EXPECT_EQ(view.page_number_text, "6");
    EXPECT_EQ(view.selected_pages, (std::set<std::uint64_t>{1, 5}));
    EXPECT_FALSE(view.page_select_anchor);
    EXPECT_FALSE(view.scroll_request);
    EXPECT_FALSE(view.link_anchor);
    // The old image stays drawable but is stale; tiles and errors are gone.
    ASSERT_EQ(view.page_images.size(), 1u);
    EXPECT_EQ(view.page_images.at(9).key, kStaleKey);
    EXPECT_TRUE(view.tiles.empty());
    EXPECT_TRUE(view.page_errors.empty());
    EXPECT_TRUE(view.pending_requests.empty());
    EXPECT_EQ(manager->live.size(), 1u);
    EXPECT_EQ(manager->bad_frees, 0);
}

TEST(DocViewTest, ReloadKeepsPlaceHistoryAndFindButTurnsContinuousOn) {
    auto manager = std::make_shared<testing::FakeTextureManager>();
    DocView view = new_document_view(3, pages_of(5), DefaultView{});
    view.zoom = 3;
    view.fit_mode = FitMode::None;
    view.layout = PageLayout::TwoUp;
    view.continuous = false;
    view.rotation = 90;
    view.current_page = 4;
    view.back_history = {1, 2};
    view.forward_history = {3};
    view.find_open = true;
    view.find_query = "needle";
    view.find_searched = "needle";
    view.file_changed_on_disk = true;
    view.selected_pages = {2};
    view.page_images.emplace(4, image(manager, 8, 8, 65536));

    rebuild_view_for_reload(view, pages_of(5));
    EXPECT_EQ(view.zoom, 3);
    EXPECT_EQ(view.fit_mode, FitMode::None);
    EXPECT_EQ(view.layout, PageLayout::TwoUp);
    EXPECT_TRUE(view.continuous);
    EXPECT_EQ(view.rotation, 90);
    EXPECT_EQ(view.current_page, 4u);
    EXPECT_EQ(view.page_number_text, "5");
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_EQ(view.forward_history, (std::vector<std::uint64_t>{3}));
    EXPECT_TRUE(view.find_open);
    EXPECT_EQ(view.find_query, "needle");
    EXPECT_FALSE(view.file_changed_on_disk);
    EXPECT_TRUE(view.selected_pages.empty());
    ASSERT_EQ(view.page_images.count(4), 1u);
    EXPECT_EQ(view.page_images.at(4).key, kStaleKey);
    EXPECT_EQ(manager->live.size(), 1u);
}

TEST(DocViewTest, LayoutChangeScrollsToTheCurrentPage) {
    DocView view = new_document_view(1, pages_of(5), DefaultView{});
    view.current_page = 3;
    set_page_layout(view, PageLayout::Single, true);
    EXPECT_FALSE(view.scroll_request);
    set_page_layout(view, PageLayout::TwoUp, false);
    ASSERT_TRUE(view.scroll_request);
    EXPECT_EQ(view.scroll_request->page, 3u);
    EXPECT_EQ(view.layout, PageLayout::TwoUp);
    EXPECT_FALSE(view.continuous);
}

TEST(ViewTextureTest, LargeImagesAreSplitAndFreedWithTheirEntry) {
    auto manager = std::make_shared<testing::FakeTextureManager>(4);
    std::vector<std::uint32_t> pixels(10 * 6);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i);
    {
        auto texture = ViewTexture::upload(manager, "page-1", pixels, 10, 6);
        ASSERT_TRUE(texture);
        // 10 × 6 in pieces of at most 4: columns 4, 4, 2 and rows 4, 2.
        ASSERT_EQ(texture->pieces().size(), 6u);
        EXPECT_EQ(manager->live.size(), 6u);
        const auto& last = texture->pieces().back();
        EXPECT_EQ(last.x, 8u);
        EXPECT_EQ(last.y, 4u);
        EXPECT_EQ(last.width, 2u);
        EXPECT_EQ(last.height, 2u);
        EXPECT_EQ(manager->live.at(last.id).first_pixel, 4u * 10 + 8);
        ViewTexture moved = std::move(*texture);
        EXPECT_EQ(manager->live.size(), 6u);
    }
    EXPECT_TRUE(manager->live.empty());
    EXPECT_EQ(manager->bad_frees, 0);

    manager->fail_uploads = true;
    EXPECT_FALSE(ViewTexture::upload(manager, "page-2", pixels, 10, 6));
    // Too few pixels for the size is refused.
    manager->fail_uploads = false;
    EXPECT_FALSE(ViewTexture::upload(manager, "page-3", pixels, 10, 7));
    EXPECT_TRUE(manager->live.empty());
}

}  // namespace
}  // namespace desktop_ui::view
