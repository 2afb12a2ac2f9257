// The scroll area in a headless interface context: no window and no
// graphics, only frames run over a built font atlas.

#include "ui-imgui/view/doc_scroll_area.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "desktop-ui/view/view_navigation.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

namespace dv = desktop_ui::view;

class FakeTextures : public dv::TextureManager {
  public:
    std::uint32_t max_texture_side() const override { return 100; }
    std::optional<dv::TextureId> create_texture(std::string_view, const std::uint32_t*,
                                                std::uint32_t, std::uint32_t,
                                                std::uint32_t) override {
        return ++last;
    }
    void free_texture(dv::TextureId) override {}
    dv::TextureId last = 0;
};

struct ScrollAreaTest : ::testing::Test {
    // The font atlas keeps a null texture id so that only page textures count.
    testing::HeadlessContext gui{{1200, 900}, nullptr};
    std::vector<dv::ViewPage> pages = std::vector<dv::ViewPage>(20);
    dv::DocView view = dv::new_document_view(4, pages, dv::DefaultView{1.0f, dv::FitMode::None});

    ScrollAreaFrame frame() {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({1000, 800});
        ImGui::Begin("tab", nullptr, ImGuiWindowFlags_NoDecoration);
        ScrollAreaFrame out = document_scroll_area(view, pages, {});
        ImGui::End();
        ImGui::Render();
        return out;
    }
};

TEST_F(ScrollAreaTest, PagesOnScreenAreDrawnAndAskedFor) {
    auto first = frame();
    EXPECT_TRUE(view.laid_out);
    ASSERT_FALSE(first.drawn_pages.empty());
    EXPECT_EQ(first.drawn_pages.front(), 0u);
    EXPECT_EQ(first.demands.size(), first.drawn_pages.size());
    EXPECT_EQ(first.demands[0].variant, view.render_scale_key);
    EXPECT_FALSE(view.viewport_rect.is_empty());
    EXPECT_EQ(view.page_rects.size(), first.drawn_pages.size());
    EXPECT_TRUE(view.awaited_pages.count(0));
}

TEST_F(ScrollAreaTest, AScrollRequestBringsItsPageIntoView) {
    frame();
    dv::go_to_page(view, 12);
    frame();  // the offset is forced in this frame and applied by the next
    const auto after = frame();
    EXPECT_FALSE(view.scroll_request);
    ASSERT_FALSE(after.drawn_pages.empty());
    EXPECT_EQ(after.drawn_pages.front(), 12u);
    // The page's top edge sits 14 pixels below the top of the visible part.
    EXPECT_NEAR(view.page_rects.front().rect.min_y - view.viewport_rect.min_y, 14, 1.0);
}

TEST_F(ScrollAreaTest, CachedImagesArePaintedInPieces) {
    auto textures = std::make_shared<FakeTextures>();
    std::vector<std::uint32_t> pixels(250 * 120, 0xffffffffu);
    auto texture = dv::ViewTexture::upload(textures, "page", pixels, 250, 120);
    view.page_images.emplace(0, dv::CachedImage{std::move(*texture), 250, 120, 65536});
    frame();
    const ImDrawData* data = ImGui::GetDrawData();
    int image_commands = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        for (const auto& cmd : data->CmdLists[i]->CmdBuffer) {
            const auto id = reinterpret_cast<std::uintptr_t>(cmd.TextureId);
            if (id >= 1 && id <= textures->last) ++image_commands;
        }
    }
    EXPECT_EQ(textures->last, 6u);  // 3 × 2 pieces of at most 100 pixels
    EXPECT_EQ(image_commands, 6);
    EXPECT_FALSE(view.awaited_pages.count(0));
}

}  // namespace
}  // namespace ui_imgui
