#include "desktop-ui/app/dock_requests.h"

#include <gtest/gtest.h>

#include "desktop-ui/dock_json.h"

namespace desktop_ui {
namespace {

using json = nlohmann::json;

AppState state_with_inspector() {
    AppState state;
    state.settings.docking_right = SidePanel::Comments;
    return state;
}

TEST(DockRequests, RefusedRequestsNameTheirFaultAndChangeNothing) {
    const std::vector<std::pair<json, std::string>> cases = {
        {json::object(), "operation is required"},
        {json::array(), "operation is required"},
        {{{"operation", 3}}, "operation is required"},
        {{{"operation", "close"}}, "panel is required"},
        {{{"operation", "close"}, {"panel", "Tools"}}, "Unknown panel: Tools"},
        {{{"operation", "spin"}, {"panel", "tools"}},
         "operation must be open, close, activate, float, move, moveFloating, resizeSplit, "
         "setStackOpen or "
         "resizeStack"},
        {{{"operation", "float"}, {"panel", "tools"}, {"rect", {1, 2, 3}}},
         "rect must be [x,y,width,height]"},
        {{{"operation", "float"}, {"panel", "tools"}, {"rect", {1, 2, 3, 2e6}}},
         "rect values must be finite and bounded"},
        {{{"operation", "setStackOpen"}, {"panel", "tools"}, {"open", 1}},
         "open must be a boolean"},
        {{{"operation", "resizeStack"}, {"panel", "tools"}}, "height is required"},
        {{{"operation", "resizeStack"}, {"panel", "tools"}, {"height", -1}},
         "height must be finite and bounded"},
        {{{"operation", "move"}, {"panel", "tools"}}, "target is required"},
        {{{"operation", "move"}, {"panel", "tools"}, {"target", "inspector"}, {"zone", "middle"}},
         "zone must be center, left, right, top or bottom"},
        {{{"operation", "move"},
          {"panel", "tools"},
          {"target", "inspector"},
          {"zone", "left"},
          {"before", nullptr}},
         "before only applies to a center move"},
        {{{"operation", "move"}, {"panel", "tools"}, {"target", "inspector"}, {"before", 7}},
         "before must be a panel ID or null"},
        {{{"operation", "resizeSplit"}}, "path is required"},
        {{{"operation", "resizeSplit"}, {"path", {false}}}, "size is required"},
    };
    for (const auto& [request, error] : cases) {
        AppState state = state_with_inspector();
        const Workspace before = state.settings.docking;
        auto answer = dock_op_request(state, false, request);
        ASSERT_FALSE(answer) << request.dump();
        EXPECT_EQ(answer.error(), error) << request.dump();
        EXPECT_EQ(state.settings.docking, before);
        EXPECT_FALSE(state.settings.rtl_docking.customized);
    }
}

TEST(DockRequests, ClosingTheInspectorClosesTheRightPanelAndResetBringsItBack) {
    AppState state = state_with_inspector();
    auto closed = dock_op_request(state, false, {{"operation", "close"}, {"panel", "inspector"}});
    ASSERT_TRUE(closed) << closed.error();
    EXPECT_FALSE(state.settings.docking_right);
    EXPECT_TRUE(state.settings.right_panel_closed);
    EXPECT_TRUE(state.settings.comments_panel_closed);
    EXPECT_TRUE(state.settings.rtl_docking.customized);
    EXPECT_TRUE(closed->contains("docking"));

    auto opened = dock_op_request(state, false, {{"operation", "open"}, {"panel", "inspector"}});
    ASSERT_TRUE(opened) << opened.error();
    EXPECT_EQ(state.settings.docking_right, SidePanel::Comments);
    EXPECT_FALSE(state.settings.right_panel_closed);

    auto moved = dock_op_request(
        state, false,
        {{"operation", "move"}, {"panel", "tools"}, {"target", "inspector"}, {"zone", "right"}});
    ASSERT_TRUE(moved) << moved.error();
    EXPECT_NE(state.settings.docking, default_dock_layout());
    auto reset = dock_op_request(state, true, json());
    ASSERT_TRUE(reset) << reset.error();
    EXPECT_EQ(state.settings.docking, default_dock_layout());
    EXPECT_FALSE(state.settings.rtl_docking.customized);
}

TEST(DockRequests, ResetArrangesTheDefaultLayoutForARightToLeftLanguage) {
    AppState state = state_with_inspector();
    state.settings.language = "ar";
    ASSERT_TRUE(dock_op_request(state, true, json()));
    EXPECT_TRUE(state.settings.rtl_docking.rtl);
    const auto* root = state.settings.docking.layout.root->split();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->size, SplitSize::fixed_second(272.0F));  // the tools panel is on the right
    // The action form still works.
    auto action = dock_op_request(
        state, false, {{"action", write_dock_operation(DockOperation::Close{PanelId::tools})}});
    ASSERT_TRUE(action) << action.error();
    EXPECT_FALSE(state.settings.docking_left_open);
}

}  // namespace
}  // namespace desktop_ui
