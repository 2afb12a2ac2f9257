#include "desktop-ui/canvas/link_tool.h"

#include <gtest/gtest.h>

#include "desktop-ui/comments/link_dialog.h"
#include "engine/comment_edit_data.h"

namespace desktop_ui::page_tools {
namespace {

// A letter page at 1:1 from (100, 50): PDF (x, y) is on the screen at (100 + x, 842 - y).
LinkToolPage letter(std::span<const kv::render::LinkEntry> links) {
    LinkToolPage page;
    page.context.page = 1;
    page.context.placement = {{100, 50, 712, 842}, 612, 792, 0};
    page.context.geometry = {0, 0, 612, 792, 612, 792, 0};
    page.links = links;
    page.allowed = true;
    return page;
}

kv::render::LinkEntry link(std::uint64_t index, std::array<float, 4> rect) {
    kv::render::LinkEntry l;
    l.page = 1;
    l.annotation_index = index;
    l.rect = rect;
    l.target = std::string("https://example.org");
    return l;
}

PagePointer click_at(Point p, double now) {
    PagePointer in;
    in.pointer = p;
    in.press_origin = p;
    in.clicked = true;
    in.now = now;
    return in;
}

TEST(LinkTool, ClicksSelectAndTwoQuickClicksAskForProperties) {
    const std::vector links{link(0, {100, 100, 200, 200}), link(1, {100, 100, 300, 300})};
    const auto page = letter(links);
    LinkToolState state;
    // 1.5 px outside the first link still hits it; overlapping links: the first wins.
    link_tool_step(state, page, click_at({198.5f, 700}, 10.0));
    EXPECT_EQ(state.selected, (LinkRef{1, 0}));
    link_tool_step(state, page, click_at({250, 700}, 10.49));
    EXPECT_EQ(state.properties, (LinkRef{1, 0}));
    state = {};
    link_tool_step(state, page, click_at({250, 700}, 10.0));
    link_tool_step(state, page, click_at({250, 700}, 10.5));
    EXPECT_FALSE(state.properties) << "0.5 s apart only selects again";
    // 2.5 px outside every link hits none and clears the selection.
    link_tool_step(state, page, click_at({100 + 302.5f, 700}, 20.0));
    EXPECT_FALSE(state.selected);
}

TEST(LinkTool, DragDrawsANewLinkLimitedToThePage) {
    const auto page = letter({});
    LinkToolState state;
    PagePointer start{Point{150, 100}, Point{150, 100}};
    start.drag_started = start.dragging = true;
    link_tool_step(state, page, start);
    PagePointer stop{Point{900, 150}, Point{150, 100}};
    stop.drag_stopped = true;
    link_tool_step(state, page, stop);
    ASSERT_TRUE(state.new_link);
    EXPECT_EQ(state.new_link->page, 1u);
    EXPECT_NEAR(state.new_link->rect[0], 50, 1e-3);
    EXPECT_NEAR(state.new_link->rect[2], 612, 1e-3);
    EXPECT_NEAR(state.new_link->rect[1], 692, 1e-3);
    EXPECT_NEAR(state.new_link->rect[3], 742, 1e-3);
    // Released 3 px from where it began: nothing.
    LinkToolState small;
    link_tool_step(small, page, start);
    PagePointer near{Point{153, 103}, Point{150, 100}};
    near.drag_stopped = true;
    link_tool_step(small, page, near);
    EXPECT_FALSE(small.new_link);
}

TEST(LinkTool, DialogRecordBecomesTheLinkEdit) {
    auto d = comments::new_link_dialog(1, {10, 20, 110, 40}, 3);
    EXPECT_STREQ(comments::link_dialog_title(d), "Create Link");
    d.target_page = 4;
    EXPECT_FALSE(comments::link_dialog_valid(d));
    d.target_page = 3;
    const auto add = comments::build_link_edit(d);
    EXPECT_EQ(add.kind, kv::engine::EditKind::AddLink);
    EXPECT_EQ(std::get<kv::annot::LinkPage>(*add.annotation->link_target).index, 2u);
    EXPECT_EQ(add.annotation->link_rect[2], 110);

    auto e = comments::edit_link_dialog(link(5, {0, 0, 10, 10}), 3);
    EXPECT_EQ(e.action, comments::LinkAction::WebAddress);
    e.address = "  ";
    EXPECT_FALSE(comments::link_dialog_valid(e));
    e.address = "mailto:a@b.c";
    const auto set = comments::build_link_edit(e);
    EXPECT_EQ(set.kind, kv::engine::EditKind::SetLinkProperties);
    EXPECT_EQ(set.annotation->comment, 5u);
    EXPECT_STREQ(comments::link_thickness_label(1.5), "Medium");
}

}  // namespace
}  // namespace desktop_ui::page_tools
