#include "ui-imgui/outline/bookmark_tree_view.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace ui_imgui::outline {
namespace {

using namespace desktop_ui;

BookmarkNode node(std::string title, std::uint64_t page, std::vector<BookmarkNode> children = {}) {
    BookmarkNode n;
    n.title = std::move(title);
    n.destination = kv::render::Destination{page, {}};
    n.children = std::move(children);
    return n;
}

class BookmarkRows : public ::testing::Test {
  protected:
    void frame() {
        ui.frame([&] {
            ctx.navigate.reset();
            ctx.action.reset();
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            for (std::size_t i = 0; i < outline.size(); ++i) {
                BookmarkPath path{i};
                bookmark_tree_node(style, labels, outline[i], path, outline.size(), ctx);
            }
        });
    }
    void click(float x, float y) {
        for (int i = 0; i < 40; ++i) frame();  // no double-click with the click before
        ui.mouse(x, y);
        frame();
        ui.button(true);
        frame();
        ui.button(false);
        frame();
    }

    kv::testsupport::Harness ui;
    BookmarkTreeStyle style;
    std::vector<std::string> labels{"i", "ii", "iii"};
    std::vector<BookmarkNode> outline{node("Intro", 0, {node("Scope", 2)}), node("Budget", 1)};
    std::optional<BookmarkRename> rename;
    BookmarkTreeContext ctx;
    std::optional<BookmarkNavigation> last_navigation;
};

// Rows are 28 points high: Intro [0, 28], Scope [28, 56], Budget [56, 84].
TEST_F(BookmarkRows, ClickNavigatesAndChevronCloses) {
    ctx.rename = &rename;
    frame();
    ui.mouse(200, 40);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    ASSERT_TRUE(ctx.navigate);
    EXPECT_EQ(ctx.navigate->page, 2u);  // Scope, shown because Intro is open at first
    // The chevron of Intro sits at [0, 16] x [6, 22].
    click(8, 14);
    EXPECT_FALSE(ctx.navigate);  // a chevron click is not a row click
    ui.mouse(200, 40);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    ASSERT_TRUE(ctx.navigate);
    EXPECT_EQ(ctx.navigate->page, 1u);  // Budget moved up into the second row
}

TEST_F(BookmarkRows, ExpandRequestAndSearch) {
    ctx.rename = &rename;
    ctx.expand_request = 0;  // collapse everything
    frame();
    ctx.expand_request.reset();
    click(200, 40);
    ASSERT_TRUE(ctx.navigate);
    EXPECT_EQ(ctx.navigate->page, 1u);
    // A search shows matches open whatever their stored state.
    ctx.search_active = true;
    ctx.matches = {{0}, {0, 0}};
    click(200, 40);
    ASSERT_TRUE(ctx.navigate);
    EXPECT_EQ(ctx.navigate->page, 2u);
}

TEST_F(BookmarkRows, DoubleClickAsksForARenameOnlyWhenEditable) {
    ctx.rename = &rename;
    ui.mouse(200, 70);
    frame();
    for (int i = 0; i < 2; ++i) {
        ui.button(true);
        frame();
        ui.button(false);
        frame();
    }
    EXPECT_FALSE(ctx.action);
    for (int i = 0; i < 40; ++i) frame();  // well past the double-click time
    ctx.editable = true;
    bool asked = false;
    for (int i = 0; i < 2; ++i) {
        ui.button(true);
        frame();
        asked = asked || (ctx.action && ctx.action->kind == BookmarkAction::Kind::Rename);
        ui.button(false);
        frame();
    }
    EXPECT_TRUE(asked);
}

}  // namespace
}  // namespace ui_imgui::outline
