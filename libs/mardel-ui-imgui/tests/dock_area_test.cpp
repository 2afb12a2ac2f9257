#include "mardel-ui-imgui/dock_area.h"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/dock/panel_sizes.h"
#include "desktop-ui/dock_workspace.h"
#include "testsupport/imgui_harness.h"

namespace mardel_ui_imgui {
namespace {

using desktop_ui::DockOperation;
using desktop_ui::Layout;
using desktop_ui::PanelId;
using kv::testsupport::Harness;
using mardel_ui::DockPlacement;
using mardel_ui::SplitSize;

class RecordingViewer : public PanelViewer {
  public:
    void show_body(Panel panel) override { shown.push_back(panel); }
    std::vector<Panel> shown;
};

// A dock area of the application's panels over the whole 1200 x 800 window.
class DockAreaTest : public ::testing::Test {
  protected:
    DockAreaTest() {
        providers.title = [](Panel p) { return std::string(desktop_ui::panel_title_source(p)); };
        providers.policy = desktop_ui::application_panel_policy;
        providers.size_limits = desktop_ui::panel_size_limits;
        providers.viewer = &viewer;
        style.min_panel_extent = desktop_ui::kAppMinPanelExtent;
        layout = desktop_ui::default_dock_layout().layout;
    }

    DockAreaResult frame() {
        DockAreaResult result;
        ui.frame([&] {
            DockAreaParams params;
            params.dock_id = ImGui::GetID("orvane-docking");
            params.area = {0, 0, 1200, 800};
            params.screen = {0, 0, 1200, 800};
            result = show_dock_area(params, layout, style, providers, memory);
        });
        return result;
    }

    DockAreaResult frame_with_focus(std::optional<Panel> focus) {
        DockAreaResult result;
        ui.frame([&] {
            DockAreaParams params;
            params.dock_id = ImGui::GetID("orvane-docking");
            params.area = {0, 0, 1200, 800};
            params.screen = {0, 0, 1200, 800};
            params.focus_panel = focus;
            result = show_dock_area(params, layout, style, providers, memory);
        });
        return result;
    }

    // Every operation of the frames run while the pointer goes from `from` to
    // `to` with the button held, and of the release frame.
    std::vector<Operation> drag(ImVec2 from, ImVec2 to, int steps = 4, bool release = true) {
        std::vector<Operation> ops;
        auto take = [&](DockAreaResult r) {
            ops.insert(ops.end(), r.operations.begin(), r.operations.end());
        };
        ui.mouse(from.x, from.y);
        take(frame());
        ui.button(true);
        take(frame());
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            ui.mouse(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
            take(frame());
        }
        if (release) {
            ui.button(false);
            take(frame());
        }
        return ops;
    }

    Harness ui;
    RecordingViewer viewer;
    PanelProviders providers;
    DockStyle style;
    DockMemory memory;
    Layout layout;
};

// The default layout: tools [0, 272], handle, canvas [276, 866], handle, inspector [870, 1200].
const ImVec2 kToolsTab{30, 13};

TEST_F(DockAreaTest, DrawsEveryPanelAndRegistersTargets) {
    ui.mouse(600, 400);
    const auto r = frame();
    EXPECT_FALSE(r.error);
    EXPECT_TRUE(r.operations.empty());
    EXPECT_EQ(viewer.shown,
              (std::vector<Panel>{PanelId::tools, PanelId::canvas, PanelId::inspector}));
    EXPECT_FALSE(memory.owned_interactions.empty());
}

TEST_F(DockAreaTest, ClickOnTabActivatesIt) {
    const auto ops = drag(kToolsTab, kToolsTab, 1);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0], Operation(DockOperation::Activate{PanelId::tools}));
}

TEST_F(DockAreaTest, SplitterDragResizesTheSplitOfItsKind) {
    // The outer handle sits at x 272..276; its size is FixedFirst 272.
    const auto ops = drag({274, 400}, {294, 400}, 1);
    ASSERT_EQ(ops.size(), 1u);
    const auto* resize = std::get_if<DockOperation::ResizeSplit>(&ops[0].value);
    ASSERT_TRUE(resize);
    EXPECT_TRUE(resize->path.empty());
    EXPECT_EQ(resize->size, SplitSize::fixed_first(292));
    // The inner handle (FixedSecond 330) sits at 866..870 and is on path [second].
    memory = {};
    const auto inner = drag({868, 400}, {858, 400}, 1);
    ASSERT_EQ(inner.size(), 1u);
    const auto* r2 = std::get_if<DockOperation::ResizeSplit>(&inner[0].value);
    ASSERT_TRUE(r2);
    EXPECT_EQ(r2->path, std::vector<bool>{true});
    EXPECT_EQ(r2->size, SplitSize::fixed_second(340));
}

TEST_F(DockAreaTest, RatioSplitStaysARatio) {
    // Canvas over inspector, half and half of 796 points (800 less the handle).
    layout.root =
        mardel_ui::make_split<Panel>(mardel_ui::DockAxis::Vertical, SplitSize::ratio(0.5f),
                                     mardel_ui::make_tabs<Panel>({PanelId::canvas}),
                                     mardel_ui::make_tabs<Panel>({PanelId::inspector}));
    const auto ops = drag({600, 400}, {600, 320}, 1);
    ASSERT_EQ(ops.size(), 1u);
    const auto& resize = std::get<DockOperation::ResizeSplit>(ops[0].value);
    EXPECT_EQ(resize.size.kind, SplitSize::Kind::Ratio);
    EXPECT_NEAR(resize.size.value, 318.0 / 796.0, 1e-5);
}

TEST_F(DockAreaTest, SplitterStopsAtThePanelLimits) {
    // Tools are at most 520 wide: a long drag to the right stops there.
    const auto ops = drag({274, 400}, {900, 400}, 1);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(std::get<DockOperation::ResizeSplit>(ops[0].value).size, SplitSize::fixed_first(520));
}

TEST_F(DockAreaTest, TabDroppedNearTheCanvasEdgeSplitsBesideIt) {
    const auto ops = drag(kToolsTab, {850, 400}, 6);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back(), Operation(DockOperation::Move{
                              PanelId::tools, PanelId::canvas,
                              desktop_ui::PanelPlacement::split(DockPlacement::Right)}));
    EXPECT_FALSE(memory.drag);
}

TEST_F(DockAreaTest, TabDroppedOnTheCanvasMiddleFloats) {
    // The canvas takes no tabs: no target, so the panel floats where it was let go.
    const auto ops = drag(kToolsTab, {570, 400}, 6);
    ASSERT_FALSE(ops.empty());
    const auto* f = std::get_if<DockOperation::Float>(&ops.back().value);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->panel, PanelId::tools);
    EXPECT_FLOAT_EQ(f->rect.width, 272);
    EXPECT_FLOAT_EQ(f->rect.left, 570 - kToolsTab.x);
}

TEST_F(DockAreaTest, TabDroppedOnAnotherStripJoinsIt) {
    // Inspector's strip starts at 870: dropping the tools tab behind its tab.
    const auto ops = drag(kToolsTab, {1150, 12}, 6);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops.back(), Operation(DockOperation::Move{PanelId::tools, PanelId::inspector,
                                                        desktop_ui::PanelPlacement::tab()}));
}

TEST_F(DockAreaTest, ReleaseInsideItsOwnDockedGroupOrEscapeRequestsNothing) {
    const auto inside = drag(kToolsTab, {130, 500}, 4);
    EXPECT_TRUE(inside.empty());
    memory = {};
    EXPECT_TRUE(drag(kToolsTab, {570, 400}, 4, false).empty());
    ASSERT_TRUE(memory.drag);
    ui.key(kv::testsupport::kEscape);
    const auto escaped = frame();
    EXPECT_TRUE(escaped.operations.empty());
    EXPECT_FALSE(memory.drag);
    ui.button(false);
    EXPECT_TRUE(frame().operations.empty());
}

TEST_F(DockAreaTest, StackToggleAndHandle) {
    layout.root = mardel_ui::make_split<Panel>(
        mardel_ui::DockAxis::Horizontal, SplitSize::fixed_second(330),
        mardel_ui::make_tabs<Panel>({PanelId::canvas}),
        mardel_ui::make_stack<Panel>(
            {{PanelId::tools, true, 100.0f}, {PanelId::inspector, true, std::nullopt}}));
    ui.mouse(600, 400);
    frame();
    // Toggle of the first entry: the right end of its header.
    const auto toggled = drag({1190, 13}, {1190, 13}, 1);
    ASSERT_EQ(toggled.size(), 1u);
    EXPECT_EQ(toggled[0], Operation(DockOperation::SetStackOpen{PanelId::tools, false}));
    // Weights 100 and 96 share 748 points: the handle sits at 26 + 100 * 748 / 196.
    const float edge = 26 + 100.0f * 748 / 196;
    memory = {};
    const auto moved = drag({1000, edge}, {1000, edge + 10}, 1);
    ASSERT_EQ(moved.size(), 2u);
    const auto& a = std::get<DockOperation::ResizeStack>(moved[0].value);
    const auto& b = std::get<DockOperation::ResizeStack>(moved[1].value);
    EXPECT_EQ(a.panel, PanelId::tools);
    EXPECT_EQ(b.panel, PanelId::inspector);
    EXPECT_NEAR(*a.height + *b.height, 196, 1e-3);
    EXPECT_GT(*a.height, 100);
}

TEST_F(DockAreaTest, FloatingGroupGripMovesAndEscapeReturnsIt) {
    layout.root =
        mardel_ui::make_split<Panel>(mardel_ui::DockAxis::Horizontal, SplitSize::fixed_second(330),
                                     mardel_ui::make_tabs<Panel>({PanelId::canvas}),
                                     mardel_ui::make_tabs<Panel>({PanelId::inspector}));
    layout.floating.push_back({{PanelId::tools}, 0, {100, 100, 300, 400}});
    ui.mouse(600, 400);
    frame();
    frame();
    const auto ops = drag({106, 110}, {136, 110}, 1, false);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0], Operation(DockOperation::MoveFloating{PanelId::tools, {130, 100, 300, 400}}));
    ASSERT_TRUE(memory.group_drag);
    ui.key(kv::testsupport::kEscape);
    const auto back = frame();
    ASSERT_EQ(back.operations.size(), 1u);
    EXPECT_EQ(back.operations[0],
              Operation(DockOperation::MoveFloating{PanelId::tools, {100, 100, 300, 400}}));
    EXPECT_FALSE(memory.group_drag);
    ui.button(false);
    frame();
}

TEST_F(DockAreaTest, FloatingGroupIsKeptWithinLimitsAndScreen) {
    layout.root = mardel_ui::make_tabs<Panel>({PanelId::canvas});
    layout.floating.push_back({{PanelId::tools}, 0, {900, 100, 2000, 300}});
    ui.mouse(10, 790);
    frame();
    frame();
    // The resize handle at the bottom-right of the shown group (520 wide at most).
    const float right = 900 + 520;
    ASSERT_GT(right, 1200);  // pushed back inside the window
    const auto ops = drag({1195, 395}, {1185, 405}, 1);
    ASSERT_EQ(ops.size(), 1u);
    const auto& m = std::get<DockOperation::MoveFloating>(ops[0].value);
    EXPECT_FLOAT_EQ(m.rect.left, 1200 - 520);
    EXPECT_FLOAT_EQ(m.rect.width, 510);
    EXPECT_FLOAT_EQ(m.rect.height, 310);
}

TEST_F(DockAreaTest, FocusBringsAFloatingGroupToTheFront) {
    layout.root = mardel_ui::make_tabs<Panel>({PanelId::canvas});
    layout.floating.push_back({{PanelId::tools}, 0, {100, 100, 300, 300}});
    layout.floating.push_back({{PanelId::inspector}, 0, {150, 150, 300, 300}});
    auto press_at = [&](float x, float y, std::optional<Panel> focus) {
        ui.mouse(x, y);
        frame_with_focus(focus);
        ui.button(true);
        const auto r = frame_with_focus(std::nullopt);
        ui.button(false);
        frame_with_focus(std::nullopt);
        return r.activated_panel;
    };
    frame();
    frame();
    // Where both overlap, the later group is in front at first.
    EXPECT_EQ(press_at(300, 300, std::nullopt), PanelId::inspector);
    EXPECT_EQ(press_at(300, 300, PanelId::tools), PanelId::tools);
}

TEST_F(DockAreaTest, RefusedFrameEndsTheDrag) {
    memory.drag = TabDrag{{1, 1}, {0, 0, 10, 10}, {1, 1}, PanelId::tools};
    layout.floating.push_back({{PanelId::tools}, 0, {0, 0, 10, 10}});  // tools twice
    const auto r = frame();
    EXPECT_EQ(r.error, mardel_ui::DockError::DuplicatePanel);
    EXPECT_FALSE(memory.drag);
    layout = desktop_ui::default_dock_layout().layout;
    style.header_height = -1;
    EXPECT_EQ(frame().error, mardel_ui::DockError::InvalidGeometry);
}

}  // namespace
}  // namespace mardel_ui_imgui
