#include "desktop-ui/commands/comment_tools.h"

#include <gtest/gtest.h>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/panels/toolbar_quick_tools.h"

namespace desktop_ui {
namespace {

TEST(CommentTools, IdsAndGroups) {
    EXPECT_EQ(comment_tool_for_id("comment.eraser"), 18);
    EXPECT_EQ(comment_tool_for_id("comment.note"), 0);
    EXPECT_EQ(comment_tool_for_id("comment.stamp"), kNoCommentTool);
    EXPECT_EQ(comment_tool_for_id("comment.list"), kNoCommentTool);
    for (std::uint8_t k = 0; k < kCommentToolCount; ++k) {
        EXPECT_NE(find_command(comment_tool_id(k)), nullptr) << int(k);
    }
    EXPECT_EQ(comment_tool_group(17), 0);
    EXPECT_EQ(comment_tool_group(16), 1);
    EXPECT_EQ(comment_tool_group(18), 2);
}

TEST(CommentTools, CycleTab) {
    struct Case {
        TabPosition from;
        std::size_t tabs;
        bool forward;
        TabPosition to;
    };
    const Case cases[] = {
        {{1, false, false}, 3, true, {2, false, false}},
        {{2, false, false}, 3, true, {0, false, false}},
        {{0, false, false}, 3, false, {2, false, false}},
        {{2, true, false}, 3, true, {std::nullopt, true, true}},
        {{std::nullopt, true, true}, 3, true, {0, true, true}},
        {{std::nullopt, true, true}, 3, false, {2, true, true}},
        {{std::nullopt, false, false}, 0, true, {std::nullopt, false, false}},
        {{std::nullopt, false, false}, 3, true, {0, false, false}},
        {{std::nullopt, false, false}, 3, false, {2, false, false}},
    };
    for (const auto& c : cases) EXPECT_EQ(cycle_tab(c.from, c.tabs, c.forward), c.to);
}

}  // namespace
}  // namespace desktop_ui
