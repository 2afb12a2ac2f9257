#include "desktop-ui/panels/toolbar_quick_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace desktop_ui {
namespace {

constexpr std::array<std::uint8_t, 3> kFresh = {0, 2, 6};

TEST(QuickTools, GroupsCoverEveryToolOnce) {
    std::multiset<std::uint8_t> seen;
    for (std::uint8_t g = 0; g < 3; ++g) {
        for (auto kind : comment_group_members(g)) {
            seen.insert(kind);
            EXPECT_EQ(comment_tool_group(kind), g);
        }
    }
    EXPECT_EQ(seen.size(), 19u);
    EXPECT_EQ(std::set<std::uint8_t>(seen.begin(), seen.end()).size(), 19u);
    EXPECT_EQ(comment_group_members(2)[5], 12);  // connected lines before polygon
    EXPECT_EQ(comment_tool_group(200), 0);
}

TEST(QuickTools, ButtonsShowTheLastToolOfEachGroup) {
    auto buttons = quick_tool_buttons(kToolSelect, 0, kFresh);
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_TRUE(buttons[0].selected);
    EXPECT_EQ(buttons[2].hover, "Add a sticky note");
    EXPECT_EQ(buttons[3].hover, "Highlight");
    EXPECT_EQ(buttons[4].hover, "Draw");
    EXPECT_EQ(buttons[5].icon, "pen-line");

    buttons = quick_tool_buttons(kToolComment, 10, {0, 2, 10});  // the oval was chosen
    EXPECT_EQ(buttons[4].icon, "circle");
    EXPECT_EQ(buttons[4].hover, "Oval");
    EXPECT_TRUE(buttons[4].selected);
    EXPECT_FALSE(buttons[0].selected);

    buttons = quick_tool_buttons(kToolFillSign, 5, kFresh);
    EXPECT_EQ(buttons[5].icon, "clock-3");
    EXPECT_TRUE(buttons[5].selected);
}

TEST(QuickTools, ClicksRunCommandsOrToggleMenus) {
    const auto buttons = quick_tool_buttons(kToolComment, 0, kFresh);  // sticky note active
    auto click = quick_button_click(buttons[3], true, kFresh);         // highlight, not selected
    EXPECT_EQ(click.command, "comment.highlight");
    EXPECT_FALSE(click.toggle_menu);
    click = quick_button_click(buttons[2], true, kFresh);  // selected: the menu
    EXPECT_EQ(click.command, std::nullopt);
    EXPECT_TRUE(click.toggle_menu);
    click = quick_button_click(buttons[3], false, kFresh);  // secondary: the menu in either state
    EXPECT_TRUE(click.toggle_menu);
    const auto fill = quick_tool_buttons(kToolSelect, 3, kFresh)[5];
    EXPECT_EQ(quick_button_click(fill, true, kFresh).command, "sign.fill.text");
    EXPECT_EQ(quick_button_click(buttons[1], true, kFresh).set_tool, kToolHand);
}

TEST(QuickTools, TextSizeAndRestyleRules) {
    EXPECT_TRUE(shows_fill_text_size(kToolFillSign, 0));
    EXPECT_TRUE(shows_fill_text_size(kToolFillSign, 5));
    EXPECT_FALSE(shows_fill_text_size(kToolFillSign, 1));
    EXPECT_FALSE(shows_fill_text_size(kToolComment, 0));
    EXPECT_EQ(loaded_fill_text_size(12), 12);
    EXPECT_EQ(loaded_fill_text_size(3.9), 10);
    EXPECT_EQ(loaded_fill_text_size(301), 10);
    EXPECT_EQ(loaded_fill_text_size(std::nan("")), 10);
    EXPECT_TRUE(restyles_selected_comment(7, 8));  // a line by the arrow tool
    EXPECT_TRUE(restyles_selected_comment(7, 7));
    EXPECT_FALSE(restyles_selected_comment(7, 9));
    EXPECT_TRUE(restyles_selected_comment(10, 10));
}

}  // namespace
}  // namespace desktop_ui
