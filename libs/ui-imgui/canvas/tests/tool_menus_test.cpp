#include "ui-imgui/canvas/tool_menus.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui {
namespace {

class ToolMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        context_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {800, 600};
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        look::set_widget_tree(&tree_);
    }
    void TearDown() override {
        look::set_widget_tree(nullptr);
        ImGui::DestroyContext(context_);
    }
    std::optional<std::string_view> frame(bool down) {
        ImGui::GetIO().MouseDown[0] = down;
        tree_.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::Begin("menu", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        const auto chosen = comment_tools_menu(2, true, 6, {40, 40, 40, 255}, {20, 115, 230, 255});
        ImGui::End();
        ImGui::Render();
        snapshot_ = tree_.finish();
        return chosen;
    }
    const desktop_ui::WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : snapshot_.nodes) {
            if (n.label && *n.label == label) return &n;
        }
        return nullptr;
    }

    ImGuiContext* context_ = nullptr;
    desktop_ui::WidgetTreeBuilder tree_;
    desktop_ui::WidgetSnapshot snapshot_;
};

TEST_F(ToolMenus, RowsAreRecordedAndAClickChoosesTheCommand) {
    frame(false);
    const desktop_ui::WidgetNode* draw = node("Draw");
    const desktop_ui::WidgetNode* eraser = node("Eraser");
    ASSERT_NE(draw, nullptr);
    ASSERT_NE(eraser, nullptr);
    EXPECT_EQ(eraser->role, "MenuItem");
    EXPECT_EQ(draw->selected, true);  // the active tool is checked
    EXPECT_EQ(eraser->selected, false);
    ImGui::GetIO().MousePos = {(eraser->bounds->x0 + eraser->bounds->x1) / 2,
                               (eraser->bounds->y0 + eraser->bounds->y1) / 2};
    std::optional<std::string_view> chosen;
    frame(false);
    frame(true);
    chosen = frame(false);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(*chosen, "comment.eraser");
}

}  // namespace
}  // namespace ui_imgui
