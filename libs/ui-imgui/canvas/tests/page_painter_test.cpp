#include "ui-imgui/canvas/page_painter.h"

#include <gtest/gtest.h>

namespace ui_imgui {
namespace {

// A window-less toolkit context with a built font atlas.
class Headless {
  public:
    Headless() {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {1280, 1024};
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(1));
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({1280, 1024});
        ImGui::Begin("canvas");
    }
    ~Headless() {
        ImGui::End();
        ImGui::Render();
        ImGui::DestroyContext(context_);
    }
    ImDrawList* draw() { return ImGui::GetWindowDrawList(); }

  private:
    ImGuiContext* context_;
};

const ImDrawCmd* command_with(ImDrawList* draw, ImTextureID texture) {
    for (const auto& cmd : draw->CmdBuffer) {
        if (cmd.TextureId == texture && cmd.ElemCount > 0) return &cmd;
    }
    return nullptr;
}

// The first vertex drawn with the texture.
ImVec2 first_vertex(ImDrawList* draw, ImTextureID texture) {
    const ImDrawCmd* cmd = command_with(draw, texture);
    if (cmd == nullptr) return {-1, -1};
    return draw->VtxBuffer[draw->IdxBuffer[cmd->IdxOffset]].pos;
}

const ImTextureID kPage = reinterpret_cast<ImTextureID>(42);

desktop_ui::CanvasFramePlan one_page(bool exact) {
    desktop_ui::CanvasFramePlan plan;
    desktop_ui::PageDraw page;
    page.page = 0;
    page.rect = {100, 50, 300, 350};  // rotated view: 200 × 300 on screen
    page.visible = true;
    page.content = desktop_ui::PageContent::Image;
    page.exact = exact;
    page.exact_width = 200;
    page.exact_height = 300;
    plan.pages.push_back(page);
    return plan;
}

TEST(PagePainter, ExactImageAtItsCornerThroughAQuadUnderRotation) {
    Headless ui;
    CanvasTextures textures;
    textures.page = [](std::uint64_t) { return TextureParts{{kPage, {}}}; };
    paint_canvas_plan(ui.draw(), one_page(true), 90, {}, textures);
    const ImDrawCmd* cmd = command_with(ui.draw(), kPage);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ElemCount, 6u);  // one quadrilateral
    // The texture's top-left lands at the top-right corner when turned by 90.
    const ImVec2 p = first_vertex(ui.draw(), kPage);
    EXPECT_FLOAT_EQ(p.x, 300);
    EXPECT_FLOAT_EQ(p.y, 50);
}

TEST(PagePainter, PlaceholderAndErrorDrawNoPageTexture) {
    Headless ui;
    auto plan = one_page(false);
    plan.pages[0].content = desktop_ui::PageContent::Placeholder;
    const std::string error = "broken";
    auto failed = plan.pages[0];
    failed.content = desktop_ui::PageContent::Error;
    failed.error = &error;
    plan.pages.push_back(failed);
    CanvasTextures textures;
    textures.page = [](std::uint64_t) { return TextureParts{{kPage, {}}}; };
    paint_canvas_plan(ui.draw(), plan, 0, {}, textures);
    EXPECT_EQ(command_with(ui.draw(), kPage), nullptr);
    EXPECT_GT(ui.draw()->VtxBuffer.Size, 100);  // sheets, shadows and text
}

}  // namespace
}  // namespace ui_imgui
