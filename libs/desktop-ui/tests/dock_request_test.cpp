#include "desktop-ui/dock_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "desktop-ui/dock_json.h"

namespace desktop_ui {
namespace {

using nlohmann::json;

TEST(DockRequest, AppliesTheActionAndAnswersWithTheWorkspace) {
    Workspace w = default_dock_layout();
    DirectionState direction;
    auto answer =
        dock_op_request(dock_action_params(DockOperation::Close{PanelId::tools}), w, direction);
    ASSERT_TRUE(answer) << answer.error();
    EXPECT_TRUE(direction.customized);
    EXPECT_EQ(w.hidden.size(), 1u);
    EXPECT_EQ(read_workspace((*answer)["docking"]), w);
}

TEST(DockRequest, FailuresChangeNothing) {
    struct Case {
        json params;
        const char* error;
    };
    const Case cases[] = {
        {json::object(), "missing field `action`"},
        {json{{"action", "Close"}}, "invalid type: unit variant, expected struct variant"},
        {dock_action_params(DockOperation::Close{PanelId::canvas}),
         "this panel does not allow the requested docking operation"},
        {dock_action_params(DockOperation::Float{PanelId::tools, {0, 0, 0, 0}}),
         "docking geometry is not finite and bounded"},
    };
    for (const auto& c : cases) {
        Workspace w = default_dock_layout();
        DirectionState direction;
        auto r = dock_op_request(c.params, w, direction);
        ASSERT_FALSE(r) << c.params.dump();
        EXPECT_EQ(r.error(), c.error);
        EXPECT_EQ(w, default_dock_layout());
        EXPECT_FALSE(direction.customized);
    }
}

}  // namespace
}  // namespace desktop_ui
