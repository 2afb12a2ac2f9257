#include "desktop-ui/panels/tool_panel.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

TEST(ToolPanel, SectionsByTool) {
    using S = ToolSection;
    EXPECT_EQ(tool_panel_sections({std::string("Fill forms"), "form", "Forms"}),
              (std::vector<S>{S::DescriptionCard, S::FormPreview, S::ActionList}));
    EXPECT_EQ(tool_panel_sections({std::nullopt, "stamp", "Stamp"}),
              (std::vector<S>{S::StampHint, S::StampList}));
    EXPECT_EQ(tool_panel_sections({std::nullopt, "measure", "Measure"}),
              (std::vector<S>{S::MeasureBody}));
    EXPECT_EQ(tool_panel_sections({std::nullopt, "redact", "Redact"}),
              (std::vector<S>{S::ActionList, S::RedactionMarks}));
    EXPECT_EQ(tool_panel_sections({std::nullopt, "edit", "Edit"}),
              (std::vector<S>{S::EditSections, S::ActionList}));
}

TEST(ToolPanel, HeaderButtonsAndHeights) {
    AppState state;
    state.left_panel = LeftPanelView::of_tool("edit");
    state.workspace.workspace_mode = WorkspaceMode::Edit;
    apply_tool_header(state, true, true);
    EXPECT_FALSE(state.left_panel.tool);
    EXPECT_EQ(state.workspace.workspace_mode, WorkspaceMode::All);
    EXPECT_FALSE(state.settings.docking_left_open);
    EXPECT_EQ(tool_action_list_height("redact", 120), 80);
    EXPECT_EQ(tool_action_list_height("redact", 300), 248);
    EXPECT_EQ(tool_action_list_height("form", 300), 300);
}

TEST(ToolPanel, EditSectionsAndHints) {
    EXPECT_EQ(choose_edit_section(true, SelectedItem::Text, true), EditSection::TextEdit);
    EXPECT_EQ(choose_edit_section(false, SelectedItem::PlacedImage, false), EditSection::Image);
    EXPECT_EQ(choose_edit_section(false, SelectedItem::UnplacedImage, true),
              EditSection::AddTextHint);
    EXPECT_EQ(choose_edit_section(false, SelectedItem::None, false), EditSection::None);
    EXPECT_EQ(object_selection_hints(std::nullopt).size(), 1u);
    const auto three = object_selection_hints(3);
    ASSERT_EQ(three.size(), 2u);
    EXPECT_EQ(three[0], "3 objects selected");
    EXPECT_EQ(object_selection_hints(1)[0], "1 object selected");
}

TEST(ToolPanel, CropChanges) {
    const std::array<double, 4> stored{0.123, 0, 0.5, 0.25};
    EXPECT_EQ(crop_percentages(stored), (std::array<int, 4>{12, 0, 50, 25}));
    // Nothing really changed: no edit.
    EXPECT_FALSE(crop_change({0.12, 0, 0.5, 0.25}, {12, 0, 50, 25}));
    // Any change takes every side from the editor, so 0.123 becomes 0.12.
    const auto next = crop_change(stored, {12, 5, 50, 25});
    ASSERT_TRUE(next);
    EXPECT_DOUBLE_EQ((*next)[0], 0.12);
    EXPECT_DOUBLE_EQ((*next)[1], 0.05);
}

}  // namespace
}  // namespace desktop_ui
