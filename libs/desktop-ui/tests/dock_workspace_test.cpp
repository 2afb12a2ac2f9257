#include "desktop-ui/dock_workspace.h"

#include <gtest/gtest.h>

namespace desktop_ui {
namespace {

constexpr PanelId kCanvas = PanelId::canvas;
constexpr PanelId kTools = PanelId::tools;
constexpr PanelId kInspector = PanelId::inspector;

DockNode tabs(std::vector<PanelId> panels, std::size_t active = 0) {
    return mardel_ui::make_tabs<PanelId>(std::move(panels), active);
}
DockNode hsplit(DockNode a, DockNode b, SplitSize s = SplitSize::ratio(0.5f)) {
    return mardel_ui::make_split<PanelId>(DockAxis::Horizontal, s, std::move(a), std::move(b));
}

Workspace with_root(DockNode root) {
    Workspace w;
    w.layout.root = std::move(root);
    return w;
}

HiddenPanel hidden(PanelId panel, std::optional<PanelId> anchor, PanelPlacement placement) {
    HiddenPanel h;
    h.panel = panel;
    h.location.anchor = anchor;
    h.location.placement = placement;
    return h;
}

TEST(Workspace, Validation) {
    struct Case {
        const char* name;
        Workspace workspace;
        std::string expected;  // empty: accepted
    };
    std::vector<Case> cases;
    cases.push_back({"default", default_dock_layout(), ""});
    cases.push_back({"canvas alone", with_root(tabs({kCanvas})), ""});
    cases.push_back({"no canvas", with_root(tabs({kTools})),
                     "The panel layout must contain its document view and bounded hidden panels"});
    {
        Workspace w = with_root(tabs({kCanvas}));
        w.hidden.assign(4, hidden(kTools, std::nullopt, PanelPlacement::tab()));
        cases.push_back(
            {"four hidden", w,
             "The panel layout must contain its document view and bounded hidden panels"});
    }
    {
        Workspace w = with_root(tabs({kTools}));
        w.layout.floating.push_back({{kCanvas}, 0, {0, 0, 100, 100}});
        cases.push_back({"canvas floats", w, "The document view cannot float"});
    }
    cases.push_back({"canvas shares", with_root(tabs({kCanvas, kTools})),
                     "The document view cannot share a tab group"});
    cases.push_back({"canvas in a stack",
                     with_root(hsplit(tabs({kTools}), mardel_ui::make_stack<PanelId>({{kCanvas}}))),
                     "The document view cannot be collapsed"});
    {
        Workspace w = default_dock_layout();
        w.hidden.push_back(hidden(kTools, kCanvas, PanelPlacement::split(DockPlacement::Left)));
        cases.push_back(
            {"hidden but docked", w, "A hidden panel has an invalid or duplicate identity"});
    }
    {
        Workspace w = with_root(tabs({kCanvas}));
        w.hidden.push_back(hidden(kCanvas, std::nullopt, PanelPlacement::tab()));
        cases.push_back(
            {"hidden canvas", w, "A hidden panel has an invalid or duplicate identity"});
    }
    {
        Workspace w = with_root(tabs({kCanvas}));
        w.hidden.push_back(hidden(kTools, kCanvas, PanelPlacement::split(DockPlacement::Left)));
        w.hidden.push_back(hidden(kTools, kCanvas, PanelPlacement::split(DockPlacement::Right)));
        cases.push_back({"hidden twice", w, "A hidden panel has an invalid or duplicate identity"});
    }
    {
        Workspace w = with_root(tabs({kCanvas}));
        w.hidden.push_back(hidden(kTools, kCanvas, PanelPlacement::split(DockPlacement::Center)));
        cases.push_back({"over canvas", w, "A hidden panel cannot restore over the document view"});
        w.hidden[0].location.placement = PanelPlacement::tab();
        cases.push_back(
            {"tab over canvas", w, "A hidden panel cannot restore over the document view"});
        w.hidden[0].location.placement = PanelPlacement::split(DockPlacement::Left);
        cases.push_back({"left of canvas", w, ""});
        w.hidden[0].location.size = SplitSize::ratio(3.0f);
        cases.push_back({"bad remembered size", w, "docking geometry is not finite and bounded"});
    }
    {
        // Its anchor was hidden as well: restoring reports a missing destination,
        // which is accepted.
        Workspace w = with_root(tabs({kCanvas}));
        w.hidden.push_back(hidden(kTools, kInspector, PanelPlacement::split(DockPlacement::Left)));
        w.hidden.push_back(
            hidden(kInspector, kCanvas, PanelPlacement::split(DockPlacement::Right)));
        cases.push_back({"anchor hidden too", w, ""});
    }
    {
        Workspace w = default_dock_layout();
        w.layout.floating.push_back({{kTools}, 0, {0, 0, 100, 100}});
        cases.push_back({"structural", w, "panel occurs in more than one docking location"});
    }
    for (const auto& c : cases) {
        const auto r = validate_dock_layout(c.workspace);
        EXPECT_EQ(r ? std::string() : r.error(), c.expected) << c.name;
    }
}

TEST(Workspace, CloseRemembersAndShowRestores) {
    Workspace w = with_root(hsplit(tabs({kCanvas}), tabs({kTools}), SplitSize::fixed_second(300)));
    ASSERT_TRUE(set_panel_visible(w, kTools, false));
    ASSERT_EQ(w.hidden.size(), 1u);
    const Location& loc = w.hidden[0].location;
    EXPECT_EQ(loc.anchor, kCanvas);
    EXPECT_EQ(loc.placement, PanelPlacement::split(DockPlacement::Right));
    EXPECT_EQ(loc.size, SplitSize::fixed_second(300));
    EXPECT_EQ(loc.sibling, std::vector<PanelId>{kCanvas});
    EXPECT_EQ(w.layout.root, tabs({kCanvas}));

    ASSERT_TRUE(set_panel_visible(w, kTools, true));
    EXPECT_TRUE(w.hidden.empty());
    EXPECT_EQ(w, with_root(hsplit(tabs({kCanvas}), tabs({kTools}), SplitSize::fixed_second(300))));
}

TEST(Workspace, FloatingPanelComesBackAtItsRectangle) {
    Workspace w = with_root(tabs({kCanvas}));
    w.layout.floating.push_back({{kInspector, kTools}, 1, {5, 6, 70, 80}});
    ASSERT_TRUE(set_panel_visible(w, kTools, false));
    EXPECT_EQ(w.hidden[0].location.floating, (DockRect{5, 6, 70, 80}));
    EXPECT_EQ(w.hidden[0].location.anchor, kInspector);
    ASSERT_TRUE(set_panel_visible(w, kInspector, false));
    // Its group is gone now: tools returns as a floating group of its own.
    ASSERT_TRUE(set_panel_visible(w, kTools, true));
    EXPECT_EQ(w.layout.floating, (std::vector<Floating>{{{kTools}, 0, {5, 6, 70, 80}}}));
}

TEST(Workspace, ShowWithoutMemoryUsesDefaultSides) {
    Workspace w = with_root(tabs({kCanvas}));
    ASSERT_TRUE(set_panel_visible(w, kTools, true));
    ASSERT_TRUE(set_panel_visible(w, kInspector, true));
    EXPECT_EQ(w, with_root(hsplit(tabs({kTools}), hsplit(tabs({kCanvas}), tabs({kInspector})))));
}

TEST(Workspace, UnreachableMemoryFallsBackToDefaultSide) {
    Workspace w = with_root(tabs({kCanvas}));
    w.hidden.push_back(hidden(kInspector, kTools, PanelPlacement::split(DockPlacement::Bottom)));
    ASSERT_TRUE(set_panel_visible(w, kInspector, true));
    EXPECT_EQ(w, with_root(hsplit(tabs({kCanvas}), tabs({kInspector}))));
}

TEST(Workspace, NoOpsAndRefusals) {
    Workspace w = default_dock_layout();
    EXPECT_TRUE(set_panel_visible(w, kTools, true));
    EXPECT_EQ(w, default_dock_layout());
    ASSERT_TRUE(set_panel_visible(w, kTools, false));
    const Workspace hidden_once = w;
    EXPECT_TRUE(set_panel_visible(w, kTools, false));
    EXPECT_EQ(w, hidden_once);

    w = default_dock_layout();
    auto r = apply_workspace_operation(w, DockOperation::Close{kCanvas});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "this panel does not allow the requested docking operation");
    r = apply_workspace_operation(w, DockOperation::Float{kCanvas, {0, 0, 10, 10}});
    ASSERT_FALSE(r);
    r = apply_workspace_operation(
        w, DockOperation::Move{kTools, kCanvas, PanelPlacement::split(DockPlacement::Center)});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "this panel does not allow the requested docking operation");
    EXPECT_EQ(w, default_dock_layout());
}

TEST(Workspace, OpenForgetsHiddenRecord) {
    Workspace w = default_dock_layout();
    ASSERT_TRUE(set_panel_visible(w, kInspector, false));
    ASSERT_TRUE(apply_workspace_operation(w, DockOperation::Open{kInspector, kTools}));
    EXPECT_TRUE(w.hidden.empty());
    EXPECT_EQ(w.layout.root->split()->first, tabs({kTools, kInspector}, 1));
}

TEST(Workspace, ToolsSide) {
    Workspace w = default_dock_layout();
    EXPECT_FALSE(tools_panel_on_right(w));
    ASSERT_TRUE(set_tools_panel_side(w, true));
    EXPECT_TRUE(tools_panel_on_right(w));
    // Right of the inspector, which sits right of the canvas.
    EXPECT_EQ(w.layout.root->split()->second->split()->first, tabs({kInspector}));
    ASSERT_TRUE(set_tools_panel_side(w, false));
    EXPECT_FALSE(tools_panel_on_right(w));

    // A hidden tools panel stays hidden, its memory now on the right.
    w = default_dock_layout();
    ASSERT_TRUE(set_panel_visible(w, kTools, false));
    ASSERT_TRUE(set_tools_panel_side(w, true));
    EXPECT_FALSE(mardel_ui::layout_contains(w.layout, kTools));
    ASSERT_EQ(w.hidden.size(), 1u);
    EXPECT_EQ(w.hidden[0].location.placement, PanelPlacement::split(DockPlacement::Right));
    EXPECT_TRUE(tools_panel_on_right(w));
}

}  // namespace
}  // namespace desktop_ui
