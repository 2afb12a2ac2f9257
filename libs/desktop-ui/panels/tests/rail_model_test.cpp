#include "desktop-ui/panels/rail_model.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(RailModel, ButtonsInOrderWithAccessibilityOnlyAfterACheck) {
    std::vector<SidePanel> kinds;
    for (const auto& b : rail_buttons(false)) kinds.push_back(b.kind);
    EXPECT_EQ(kinds,
              (std::vector<SidePanel>{SidePanel::Comments, SidePanel::Bookmarks, SidePanel::Pages,
                                      SidePanel::Fields, SidePanel::Layers, SidePanel::Attachments,
                                      SidePanel::Signatures, SidePanel::Tags}));
    const auto with = rail_buttons(true);
    ASSERT_EQ(with.size(), 9u);
    EXPECT_EQ(with[7].kind, SidePanel::Accessibility);
    EXPECT_EQ(with[7].hover, "Accessibility Checker");
    EXPECT_EQ(with[2].hover, "Page thumbnails");
}

TEST(RailModel, CountsAndDots) {
    PanelContent c;
    c.top_level_comments = 3;
    c.pages = 10;
    EXPECT_EQ(panel_count(SidePanel::Comments, c), 3u);
    EXPECT_EQ(panel_count(SidePanel::Pages, c), 10u);
    EXPECT_EQ(panel_count(SidePanel::Bookmarks, c), std::nullopt);
    EXPECT_EQ(panel_count(SidePanel::Compare, c), std::nullopt);
    c.compare_differences = 4;
    EXPECT_EQ(panel_count(SidePanel::Compare, c), 4u);
    EXPECT_TRUE(panel_has_content(SidePanel::Comments, c));
    EXPECT_FALSE(panel_has_content(SidePanel::Pages, c));  // never marked
    EXPECT_FALSE(panel_has_content(SidePanel::Bookmarks, c));
}

TEST(RailModel, ClickingTheOpenKindClosesAndReopens) {
    WorkspaceModeState s;
    rail_click(s, SidePanel::Comments, true);
    EXPECT_EQ(s.side_panel, SidePanel::Comments);
    rail_click(s, SidePanel::Comments, true);
    EXPECT_EQ(s.side_panel, std::nullopt);
    EXPECT_TRUE(s.comments_dismissed);
    EXPECT_TRUE(s.side_panel_dismissed);
    rail_click(s, SidePanel::Comments, true);
    EXPECT_EQ(s.side_panel, SidePanel::Comments);
    EXPECT_FALSE(s.comments_dismissed);
    EXPECT_FALSE(s.side_panel_dismissed);
}

TEST(RailModel, SwitchingAwayFromCommentsKeepsItsClosedFlag) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Comments;
    s.comments_dismissed = true;
    rail_click(s, SidePanel::Bookmarks, true);
    EXPECT_EQ(s.side_panel, SidePanel::Bookmarks);
    EXPECT_TRUE(s.comments_dismissed);
    s.comments_dismissed = false;
    rail_click(s, SidePanel::Bookmarks, true);  // close
    EXPECT_FALSE(s.comments_dismissed);
    EXPECT_TRUE(s.side_panel_dismissed);
}

TEST(RailModel, HiddenInspectorTabIsNotOpenSoAClickKeepsTheKind) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Layers;
    EXPECT_FALSE(rail_panel_open(s, SidePanel::Layers, false));
    s.pending_activations.clear();
    rail_click(s, SidePanel::Layers, false);
    EXPECT_EQ(s.side_panel, SidePanel::Layers);
    EXPECT_EQ(s.pending_activations.size(), 1u);
}

TEST(RailModel, ReadModeRestoresThePanelUnlessTheRailWasUsed) {
    WorkspaceModeState s;
    s.side_panel = SidePanel::Bookmarks;
    set_workspace_mode(s, WorkspaceMode::Read, false);
    EXPECT_EQ(s.side_panel, std::nullopt);
    EXPECT_TRUE(rail_panel_open(WorkspaceModeState{WorkspaceMode::Read, SidePanel::Pages},
                                SidePanel::Pages, false));
    set_workspace_mode(s, WorkspaceMode::All, false);
    EXPECT_EQ(s.side_panel, SidePanel::Bookmarks);

    set_workspace_mode(s, WorkspaceMode::Read, false);
    rail_click(s, SidePanel::Pages, false);  // read mode: the panel counts as open once active
    rail_click(s, SidePanel::Pages, false);  // and closes again
    set_workspace_mode(s, WorkspaceMode::All, false);
    EXPECT_EQ(s.side_panel, std::nullopt);  // the saved panel was forgotten
}

TEST(RailModel, NewDocumentOpeningRule) {
    struct Case {
        const char* name;
        PanelContent content;
        PageModeRequest mode;
        bool dismissed;
        std::optional<SidePanel> want;
    };
    PanelContent comments;
    comments.top_level_comments = 1;
    comments.bookmarks = 2;
    PanelContent bookmarks;
    bookmarks.bookmarks = 2;
    const Case cases[] = {
        {"comments first", comments, PageModeRequest::None, false, SidePanel::Comments},
        {"then bookmarks", bookmarks, PageModeRequest::None, false, SidePanel::Bookmarks},
        {"nothing", PanelContent{}, PageModeRequest::None, false, std::nullopt},
        {"user closed", comments, PageModeRequest::None, true, std::nullopt},
        {"page mode wins", PanelContent{}, PageModeRequest::UseAttachments, true,
         SidePanel::Attachments},
        {"thumbs", comments, PageModeRequest::UseThumbs, false, SidePanel::Pages},
        {"other mode", bookmarks, PageModeRequest::Other, false, SidePanel::Bookmarks},
    };
    for (const auto& c : cases) {
        WorkspaceModeState s;
        s.side_panel_dismissed = c.dismissed;
        open_panel_for_new_document(s, c.content, c.mode);
        EXPECT_EQ(s.side_panel, c.want) << c.name;
    }
    WorkspaceModeState read;
    read.workspace_mode = WorkspaceMode::Read;
    open_panel_for_new_document(read, comments, PageModeRequest::None);
    EXPECT_EQ(read.side_panel, std::nullopt);
}

TEST(RailModel, PanelNames) {
    EXPECT_EQ(side_panel_name(SidePanel::Search), "search");
    EXPECT_EQ(side_panel_name(SidePanel::Accessibility), "accessibility");
    EXPECT_EQ(pages_selected_note(1), std::nullopt);
    EXPECT_EQ(pages_selected_note(3), "3 pages selected");
}

}  // namespace
}  // namespace desktop_ui
