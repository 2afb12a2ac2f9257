#include "desktop-ui/control/widget_tree.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

WidgetNode node(const char* role, const char* label) {
    WidgetNode n;
    n.role = role;
    n.label = label;
    return n;
}

TEST(WidgetTree, NestsWidgetsUnderOpenContainersInDrawOrder) {
    WidgetTreeBuilder b;
    b.begin_frame();
    b.open(10, node("Menu", "File"));
    b.add(11, node("MenuItem", "Open"));
    b.add(12, node("MenuItem", "Save"));
    b.close();
    b.add(20, node("Button", "Zoom in"));
    b.set_focused(12);
    WidgetSnapshot s = b.finish();
    ASSERT_EQ(s.root, WidgetTreeBuilder::kRootId);
    EXPECT_EQ(s.nodes.at(0).children, (std::vector<WidgetId>{10, 20}));
    EXPECT_EQ(s.nodes.at(10).children, (std::vector<WidgetId>{11, 12}));
    EXPECT_EQ(s.focused, 12u);
}

TEST(WidgetTree, RepeatedIdKeepsFirstNodeAndUnclosedLevelsEndWithTheFrame) {
    WidgetTreeBuilder b;
    b.begin_frame();
    b.open(1, node("Window", "Panel"));
    b.add(2, node("Button", "First"));
    b.add(2, node("Button", "Second"));
    b.set_focused(99);  // not drawn this frame
    WidgetSnapshot s = b.finish();
    EXPECT_EQ(s.nodes.at(2).label, "First");
    EXPECT_EQ(s.nodes.at(1).children.size(), 1u);
    EXPECT_FALSE(s.focused.has_value());
    // The next frame starts empty.
    b.begin_frame();
    EXPECT_EQ(b.finish().nodes.size(), 1u);
}

}  // namespace
}  // namespace desktop_ui
