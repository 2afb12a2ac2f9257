#include "desktop-ui/dock/dock_host.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using mardel_ui::DockPlacement;

TEST(DockHost, UnusableStoredLayoutFallsBackToTheDefault) {
    AppState state;
    state.settings.docking_right = SidePanel::Comments;
    state.settings.docking.layout.floating.push_back(
        {{PanelId::canvas}, 0, {0, 0, 10, 10}});  // canvas twice
    const Layout view = dock_host_begin(state);
    ASSERT_TRUE(state.status);
    EXPECT_EQ(state.status->rfind("Panel layout could not be restored: ", 0), 0u);
    EXPECT_EQ(state.settings.docking, default_dock_layout());
    // No document is open: the view leaves the inspector out, the stored layout keeps it.
    EXPECT_FALSE(mardel_ui::layout_contains(view, PanelId::inspector));
    EXPECT_TRUE(mardel_ui::layout_contains(state.settings.docking.layout, PanelId::inspector));
}

TEST(DockHost, PanelFlagsDecidePresence) {
    AppState state;
    state.settings.docking_right.reset();
    state.settings.docking_left_open = false;
    dock_host_begin(state);
    EXPECT_FALSE(state.status);
    EXPECT_FALSE(mardel_ui::layout_contains(state.settings.docking.layout, PanelId::inspector));
    EXPECT_FALSE(mardel_ui::layout_contains(state.settings.docking.layout, PanelId::tools));
    EXPECT_EQ(state.settings.docking.hidden.size(), 2u);
}

TEST(DockHost, OperationsGoThroughTheRequestAndRefusalsAreReported) {
    AppState state;
    state.settings.docking_right = SidePanel::Bookmarks;
    const Layout view = dock_host_begin(state);
    const std::vector<DockOperation> ops{
        DockOperation::Move{PanelId::tools, PanelId::canvas,
                            PanelPlacement::split(DockPlacement::Right)},
        DockOperation::Float{PanelId::canvas,
                             {0, 0, 100, 100}},  // refused: the canvas never floats
    };
    dock_host_finish(state, view, ops);
    const auto loc = mardel_ui::locate_panel(*state.settings.docking.layout.root, PanelId::tools);
    ASSERT_TRUE(loc);
    EXPECT_TRUE(loc->placement.is_split_side(DockPlacement::Right));
    EXPECT_TRUE(state.settings.rtl_docking.customized);
    ASSERT_TRUE(state.status);
    EXPECT_EQ(state.status->rfind("Panel move was not applied: ", 0), 0u);
}

TEST(DockHost, ClosingTheInspectorClearsTheSidePanel) {
    AppState state;
    state.settings.docking_right = SidePanel::Comments;
    const Layout view = dock_host_begin(state);
    dock_host_finish(state, view, {DockOperation::Close{PanelId::inspector}});
    EXPECT_FALSE(state.settings.docking_right);
    EXPECT_TRUE(state.settings.right_panel_closed);
    EXPECT_TRUE(state.settings.comments_panel_closed);
}

TEST(DockHost, SplitResizeWithoutDocumentFindsTheStoredSplit) {
    AppState state;
    state.settings.docking_right = SidePanel::Comments;
    const Layout view = dock_host_begin(state);
    // The view is tools | canvas: its root split is the stored outer split.
    EXPECT_EQ(translate_split_path(view, state.settings.docking.layout, {}), std::vector<bool>{});
    dock_host_finish(state, view, {DockOperation::ResizeSplit{{}, SplitSize::fixed_first(300)}});
    const auto* root = state.settings.docking.layout.root->split();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size, SplitSize::fixed_first(300));
    EXPECT_EQ(root->second->split()->size, SplitSize::fixed_second(330));
    // A path the view does not have translates to nothing.
    EXPECT_EQ(translate_split_path(view, state.settings.docking.layout, {true}), std::nullopt);
}

}  // namespace
}  // namespace desktop_ui
