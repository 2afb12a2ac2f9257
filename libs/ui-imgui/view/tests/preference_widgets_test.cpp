#include "ui-imgui/view/preference_widgets.h"

#include <gtest/gtest.h>

#include "desktop-ui/control/widget_tree.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

struct SwitchTest : ::testing::Test {
    testing::HeadlessContext gui{{800, 600}};
    desktop_ui::WidgetTreeBuilder tree;
    bool value = false;

    desktop_ui::WidgetSnapshot frame(bool rtl) {
        tree.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({400, 300});
        ImGui::Begin("prefs", nullptr, ImGuiWindowFlags_NoDecoration);
        preference_switch("Reopen last session", "reopen", value, rtl, {}, &tree);
        ImGui::End();
        ImGui::Render();
        return tree.finish();
    }
};

TEST_F(SwitchTest, SitsAtTheTrailingEndAndFlipsOnAClick) {
    auto snapshot = frame(false);
    const desktop_ui::WidgetNode* node = nullptr;
    for (const auto& [id, n] : snapshot.nodes) {
        if (n.label == "Reopen last session") node = &n;
    }
    ASSERT_TRUE(node && node->bounds);
    const auto bounds = *node->bounds;
    EXPECT_FLOAT_EQ(bounds.x1 - bounds.x0, 38);
    EXPECT_FLOAT_EQ(bounds.y1 - bounds.y0, 22);
    EXPECT_EQ(node->toggled, desktop_ui::Toggled::False);

    // Press and release over the track.
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {(bounds.x0 + bounds.x1) / 2, (bounds.y0 + bounds.y1) / 2};
    io.MouseDown[0] = true;
    frame(false);
    io.MouseDown[0] = false;
    frame(false);
    EXPECT_TRUE(value);

    // Right to left: against the left edge.
    snapshot = frame(true);
    for (const auto& [id, n] : snapshot.nodes) {
        if (n.label == "Reopen last session") {
            EXPECT_LT(n.bounds->x0, bounds.x0);
        }
    }
}

}  // namespace
}  // namespace ui_imgui
