#include "ui-imgui/parts/tool_panel_view.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace ui_imgui::parts {
namespace {

TEST(ToolPanelView, SectionsRunAndTheChosenCommandIsHandedOn) {
    kv::testsupport::Harness ui;
    desktop_ui::AppState state;
    state.left_panel = desktop_ui::LeftPanelView::of_tool("redact");
    std::vector<std::string> ran;
    std::vector<std::string> order;
    ToolPanelBodies bodies;
    bodies.description_card = [&](std::string_view d) {
        order.push_back("card");
        ImGui::TextUnformatted(std::string(d).c_str());
    };
    bodies.action_list = [&](std::optional<std::string>& command) {
        order.push_back("actions");
        command = "redact.mark";
    };
    bodies.redaction_marks = [&](std::optional<std::string>&) { order.push_back("marks"); };
    bodies.run_command = [&](const std::string& c) { ran.push_back(c); };
    ui.frame([&] {
        tool_panel_content(state, {}, {std::string("Remove content"), "redact", "Redact"}, bodies);
    });
    EXPECT_EQ(order, (std::vector<std::string>{"card", "actions", "marks"}));
    EXPECT_EQ(ran, std::vector<std::string>{"redact.mark"});
    EXPECT_EQ(state.left_panel.tool, std::optional<std::string>("redact"));
}

TEST(ToolPanelView, CloseButtonClosesTheToolsPanel) {
    kv::testsupport::Harness ui;
    desktop_ui::AppState state;
    auto frame = [&] {
        ui.frame([&] { tool_panel_content(state, {}, {std::nullopt, "form", "Forms"}, {}); });
    };
    // The close button is the last 26 points of the 1200-point row.
    ui.mouse(1190, 13);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_FALSE(state.settings.docking_left_open);
}

}  // namespace
}  // namespace ui_imgui::parts
