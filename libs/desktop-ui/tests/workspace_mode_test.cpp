#include "desktop-ui/workspace_mode.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

using Panels = std::vector<PanelId>;

TEST(WorkspaceMode, NamesLabelsAndTools) {
    EXPECT_EQ(workspace_mode_name(WorkspaceMode::Sign), "sign");
    EXPECT_EQ(workspace_mode_label(WorkspaceMode::Sign), "E-Sign");
    EXPECT_EQ(workspace_mode_label(WorkspaceMode::All), "All tools");
    EXPECT_EQ(workspace_mode_tool(WorkspaceMode::Sign), "fill_sign");
    EXPECT_EQ(workspace_mode_tool(WorkspaceMode::Read), std::nullopt);
}

TEST(WorkspaceMode, ReadPutsTheSidePanelAsideAndGivesItBack) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Bookmarks;
    set_workspace_mode(s, WorkspaceMode::Read, false);
    EXPECT_EQ(s.side_panel, std::nullopt);
    EXPECT_EQ(s.saved_side_panel, SidePanel::Bookmarks);
    set_workspace_mode(s, WorkspaceMode::Read, false);  // Read to Read changes nothing
    EXPECT_EQ(s.saved_side_panel, SidePanel::Bookmarks);
    EXPECT_TRUE(s.pending_activations.empty());
    set_workspace_mode(s, WorkspaceMode::All, false);
    EXPECT_EQ(s.side_panel, SidePanel::Bookmarks);
    EXPECT_EQ(s.saved_side_panel, std::nullopt);
    EXPECT_EQ(s.pending_activations, Panels{PanelId::inspector});
}

TEST(WorkspaceMode, ChoiceInReadReplacesTheSavedPanel) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Bookmarks;
    set_workspace_mode(s, WorkspaceMode::Read, false);
    select_side_panel(s, SidePanel::Pages);
    s.pending_activations.clear();
    set_workspace_mode(s, WorkspaceMode::Edit, false);
    EXPECT_EQ(s.side_panel, SidePanel::Pages);
    EXPECT_EQ(s.pending_activations, Panels{PanelId::inspector});

    // Closing the side panel in Read forgets the saved one: nothing comes back.
    WorkspaceModeState t;
    t.side_panel = SidePanel::Layers;
    set_workspace_mode(t, WorkspaceMode::Read, false);
    select_side_panel(t, std::nullopt);
    set_workspace_mode(t, WorkspaceMode::All, false);
    EXPECT_EQ(t.side_panel, std::nullopt);
    EXPECT_TRUE(t.pending_activations.empty());
}

TEST(WorkspaceMode, ToolSelection) {
    WorkspaceModeState s;
    s.page_organizer = true;
    s.current_tool = "organize";
    set_workspace_mode(s, WorkspaceMode::Convert, true);
    EXPECT_EQ(s.current_tool, "export");
    EXPECT_TRUE(s.tool_selected);
    EXPECT_EQ(s.page_organizer, false);
    EXPECT_EQ(s.pending_activations, Panels{PanelId::tools});
    set_workspace_mode(s, WorkspaceMode::All, true);
    EXPECT_EQ(s.current_tool, std::nullopt);
}

TEST(WorkspaceMode, ClosingTheSidePanelSetsDismissals) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Comments;
    select_side_panel(s, std::nullopt);
    EXPECT_TRUE(s.comments_dismissed);
    EXPECT_TRUE(s.side_panel_dismissed);
    EXPECT_TRUE(s.pending_activations.empty());

    WorkspaceModeState t;
    t.side_panel = SidePanel::Layers;
    select_side_panel(t, std::nullopt);
    EXPECT_FALSE(t.comments_dismissed);
    EXPECT_TRUE(t.side_panel_dismissed);

    select_side_panel(s, SidePanel::Comments);
    EXPECT_FALSE(s.comments_dismissed);
    EXPECT_FALSE(s.side_panel_dismissed);
}

TEST(WorkspaceMode, PendingActivationsReachTheLayout) {
    Workspace w = default_dock_layout();
    w.layout.root->split()->first =
        mardel_ui::make_tabs<PanelId>({PanelId::tools, PanelId::inspector}, 1);
    w.layout.root->split()->second = mardel_ui::make_tabs<PanelId>({PanelId::canvas}, 0);
    ASSERT_TRUE(validate_dock_layout(w));
    WorkspaceModeState s;
    s.pending_activations = {PanelId::tools};
    apply_pending_activations(s, w);
    EXPECT_TRUE(s.pending_activations.empty());
    EXPECT_EQ(w.layout.root->split()->first->tabs()->active, 0u);
}

}  // namespace
}  // namespace desktop_ui
