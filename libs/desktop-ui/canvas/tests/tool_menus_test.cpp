#include "desktop-ui/canvas/tool_menus.h"

#include <gtest/gtest.h>

#include "desktop-ui/commands/command_table.h"

namespace desktop_ui {
namespace {

TEST(ToolMenus, RowsOrderAndActive) {
    const auto drawing = comment_tool_rows(2, true, 6);
    ASSERT_EQ(drawing.size(), 9u);
    EXPECT_EQ(drawing[5].command, "comment.polyline");  // connected lines before polygon
    EXPECT_EQ(drawing[6].command, "comment.polygon");
    EXPECT_EQ(drawing.back().command, "comment.eraser");
    int active = 0;
    for (const auto& r : drawing) active += r.active;
    EXPECT_EQ(active, 1);
    EXPECT_TRUE(drawing[0].active);
    EXPECT_EQ(tool_row_label_width(kToolRowWidth, true) + 20,
              tool_row_label_width(kToolRowWidth, false));
    EXPECT_EQ(tool_row_label_width(30, true), 0.0f);
    // Not the comment tool: nothing checked.
    for (const auto& r : comment_tool_rows(2, false, 6)) EXPECT_FALSE(r.active);
    for (std::uint8_t g = 0; g < 3; ++g) {
        for (const auto& r : comment_tool_rows(g, false, 0))
            EXPECT_NE(find_command(r.command), nullptr) << r.command;
    }
    const auto fill = fill_sign_tool_rows(5);
    ASSERT_EQ(fill.size(), 6u);
    EXPECT_TRUE(fill[5].active);
    for (const auto& r : fill) EXPECT_NE(find_command(r.command), nullptr) << r.command;
}

TEST(ToolMenus, PanelKinds) {
    EXPECT_EQ(parse_panel_kind("inspector"), PanelKind::Inspector);
    EXPECT_EQ(parse_panel_kind("Inspector").error(), "Unknown panel: Inspector");
    EXPECT_EQ(parse_panel_kind("canvas ").error(), "Unknown panel: canvas ");
    EXPECT_EQ(parse_panel_kind("").error(), "Unknown panel: ");
    EXPECT_EQ(panel_title_english(PanelKind::Canvas), "Document");
}

}  // namespace
}  // namespace desktop_ui
