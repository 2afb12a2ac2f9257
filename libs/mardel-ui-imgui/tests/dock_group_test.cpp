#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "desktop-ui/dock/panel_sizes.h"
#include "mardel-ui-imgui/dock_draw.h"
#include "testsupport/imgui_harness.h"

namespace mardel_ui_imgui {
namespace {

using desktop_ui::DockOperation;
using desktop_ui::PanelId;

class QuietViewer : public PanelViewer {
  public:
    void show_body(Panel) override {}
};

// A group of three panels whose titles are far too wide for its header.
class TabGroupTest : public ::testing::Test {
  protected:
    TabGroupTest() {
        providers.title = [](Panel p) { return std::string(40, "abc"[static_cast<int>(p)]); };
        providers.policy = [](Panel) { return mardel_ui::PanelPolicy{true, true, true, true}; };
        providers.size_limits = desktop_ui::panel_size_limits;
        providers.viewer = &viewer;
        layout.root = mardel_ui::make_tabs<Panel>(panels, 1);
    }

    DockFrame frame() {
        DockFrame f;
        ui.frame([&] {
            f.dock_id = ImGui::GetID("dock");
            f.style = &style;
            f.providers = &providers;
            f.layout = &layout;
            f.memory = &memory;
            f.screen = {0, 0, 1200, 800};
            draw_tab_group(f, panels, 1, {0, 0, 100, 300}, false);
        });
        return f;
    }

    kv::testsupport::Harness ui;
    QuietViewer viewer;
    PanelProviders providers;
    DockStyle style;
    DockMemory memory;
    desktop_ui::Layout layout;
    std::vector<Panel> panels{PanelId::canvas, PanelId::tools, PanelId::inspector};
};

TEST_F(TabGroupTest, OverflowKeepsTheActiveTabAndListsTheRest) {
    const DockFrame f = frame();
    ASSERT_EQ(f.drop_targets.size(), 1u);
    const auto& tabs = f.drop_targets[0].tabs;
    ASSERT_EQ(tabs.size(), 3u);
    // Only one tab fits beside the 22-point overflow button: the active one.
    EXPECT_EQ(tabs[0].first, PanelId::tools);
    EXPECT_TRUE(mardel_ui::is_valid_box(tabs[0].second));
    EXPECT_FLOAT_EQ(tabs[0].second.width(), 78);
    EXPECT_FALSE(mardel_ui::is_valid_box(tabs[1].second));
    EXPECT_EQ(tabs[1].first, PanelId::canvas);
    EXPECT_EQ(tabs[2].first, PanelId::inspector);
}

TEST_F(TabGroupTest, OverflowMenuActivatesTheChosenPanel) {
    frame();
    ui.mouse(89, 13);  // the overflow button after the 78-point tab
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    frame();
    // The popup opens under the button; its first row is the first hidden panel.
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_EQ(g.OpenPopupStack.Size, 1);
    const ImGuiWindow* popup = g.OpenPopupStack[0].Window;
    ASSERT_TRUE(popup);
    EXPECT_NEAR(popup->Pos.x, 78, 0.5);
    EXPECT_GT(popup->Size.x, 40) << popup->Size.x << "x" << popup->Size.y;
    ui.mouse(popup->Pos.x + popup->WindowPadding.x + 4,
             popup->Pos.y + popup->WindowPadding.y + ImGui::GetFontSize() / 2 + 1);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    const DockFrame f = frame();
    ASSERT_EQ(f.operations.size(), 1u);
    EXPECT_EQ(f.operations[0], Operation(DockOperation::Activate{PanelId::canvas}));
    EXPECT_EQ(f.activated_panel, PanelId::canvas);
}

TEST_F(TabGroupTest, ContextMenuClosesThePanel) {
    frame();
    ui.mouse(60, 13);
    frame();
    ui.right_button(true);
    frame();
    ui.right_button(false);
    frame();
    frame();
    // Rows: "Float panel", "Move to group", "Close panel".
    const float row = ImGui::GetTextLineHeightWithSpacing();
    ui.mouse(80, 13 + ImGui::GetStyle().WindowPadding.y + row * 2.5f);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    const DockFrame f = frame();
    ASSERT_EQ(f.operations.size(), 1u);
    EXPECT_EQ(f.operations[0], Operation(DockOperation::Close{PanelId::tools}));
}

}  // namespace
}  // namespace mardel_ui_imgui

namespace mardel_ui_imgui {
namespace {

TEST_F(TabGroupTest, MoveToGroupListsTheOtherGroups) {
    frame();
    ui.mouse(60, 13);
    frame();
    ui.right_button(true);
    frame();
    ui.right_button(false);
    frame();
    frame();
    // Hover "Move to group", the second row, to open its submenu.
    const float row = ImGui::GetTextLineHeightWithSpacing();
    ui.mouse(80, 13 + ImGui::GetStyle().WindowPadding.y + row * 1.5f);
    for (int i = 0; i < 30; ++i) frame();
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ASSERT_EQ(g.OpenPopupStack.Size, 2);
    const ImGuiWindow* sub = g.OpenPopupStack[1].Window;
    ASSERT_TRUE(sub);
    EXPECT_GT(sub->Size.x, 40) << "the Move to group list has no width";
}

}  // namespace
}  // namespace mardel_ui_imgui
