#include "ui-imgui/canvas/page_tools_draw.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

namespace ui_imgui {
namespace {

namespace pt = desktop_ui::page_tools;

class HeadlessFrame : public ::testing::Test {
  protected:
    void SetUp() override {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.MousePos = ImVec2(100, 120);
        ImGui::NewFrame();
    }
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext(ctx_);
    }
    ImGuiContext* ctx_ = nullptr;
};

TEST_F(HeadlessFrame, OverlaysBecomeDrawCommands) {
    ImGui::Begin("page");
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const int before = draw->VtxBuffer.Size;
    pt::TextOverlays overlays;
    overlays.fills.push_back({{10, 10, 50, 20}, pt::kSelectionColour, 1});
    overlays.caret = pt::ScreenLine{{30, 10}, {30, 20}};
    overlays.block = desktop_ui::view::ScreenRect{5, 5, 60, 30};
    draw_text_overlays(draw, overlays, IM_COL32_WHITE);
    const int after_text = draw->VtxBuffer.Size;
    EXPECT_GT(after_text, before);
    // The selection colour reaches the toolkit with straight alpha.
    bool found = false;
    for (int i = before; i < after_text; ++i) {
        const ImU32 c = draw->VtxBuffer[i].col;
        if (((c >> IM_COL32_A_SHIFT) & 0xFF) == 70 && ((c >> IM_COL32_B_SHIFT) & 0xFF) > 200)
            found = true;
    }
    EXPECT_TRUE(found);
    draw_image_pick(draw, std::nullopt);
    EXPECT_EQ(draw->VtxBuffer.Size, after_text);
    draw_image_pick(draw, desktop_ui::view::ScreenRect{100, 100, 200, 200});
    pt::AreaDrawing area;
    area.outline = desktop_ui::view::ScreenRect{1, 1, 9, 9};
    area.shade = {{0, 0, 10, 1}};
    draw_area_tool(draw, area);
    EXPECT_GT(draw->VtxBuffer.Size, after_text);
    ImGui::End();
}

TEST_F(HeadlessFrame, HoverTextFloatsBesideThePointer) {
    draw_hover_text(pt::HoverText{{100, 120}, "Go to page 3"});
    ImGuiWindow* window = ImGui::FindWindowByName(pt::kHoverLayerId);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Pos.x, 114);
    EXPECT_FLOAT_EQ(window->Pos.y, 136);
    EXPECT_TRUE(window->Flags & ImGuiWindowFlags_Tooltip);
    EXPECT_EQ(selection_cursor(pt::SelectionCursor::TextBeam), ImGuiMouseCursor_TextInput);
    EXPECT_FALSE(area_cursor(pt::AreaCursor::Unchanged));
    EXPECT_EQ(page_cursor(pt::PageCursor::PointingHand), ImGuiMouseCursor_Hand);
    const auto in = page_pointer_from_toolkit({true, false, false, false});
    ASSERT_TRUE(in.pointer);
    EXPECT_EQ(in.pointer->x, 100);
    EXPECT_TRUE(in.clicked);
}

}  // namespace
}  // namespace ui_imgui
