#include "mardel-ui-imgui/dock_panel_area.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace mardel_ui_imgui {
namespace {

class NullViewer : public PanelViewer {
  public:
    void show_body(Panel) override {}
};

TEST(DockPanelArea, SplitterDragChangesTheStoredWorkspace) {
    kv::testsupport::Harness ui;
    desktop_ui::AppState state;
    state.settings.docking_right = desktop_ui::SidePanel::Comments;
    NullViewer viewer;
    DockMemory memory;
    auto frame = [&] {
        ui.frame([&] {
            DockPanelAreaParams params;
            params.area = {0, 0, 1200, 800};
            params.screen = {0, 0, 1200, 800};
            dock_panel_area(state, params, DockTheme::light(), viewer, memory);
        });
    };
    ui.mouse(274, 400);
    frame();
    ui.button(true);
    frame();
    ui.mouse(304, 400);
    frame();
    ui.button(false);
    frame();
    const auto* root = state.settings.docking.layout.root->split();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size, desktop_ui::SplitSize::fixed_first(302));
    EXPECT_TRUE(state.settings.rtl_docking.customized);
    EXPECT_FALSE(state.status);
    // The inspector stayed in the stored layout although no document showed it.
    EXPECT_TRUE(
        mardel_ui::layout_contains(state.settings.docking.layout, desktop_ui::PanelId::inspector));
}

}  // namespace
}  // namespace mardel_ui_imgui
