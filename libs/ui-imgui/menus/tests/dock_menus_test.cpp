#include "ui-imgui/menus/dock_menus.h"

#include <gtest/gtest.h>

#include "desktop-ui/translate.h"
#include "imgui_internal.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using desktop_ui::DockOperation;
using desktop_ui::PanelId;

TEST(DockMenus, CandidatesNeverIncludeTheDocumentOrThePanelItself) {
    const std::vector<PanelId> all{PanelId::canvas, PanelId::tools, PanelId::inspector};
    EXPECT_EQ(move_to_group_candidates(all, PanelId::tools),
              std::vector<PanelId>{PanelId::inspector});
    EXPECT_TRUE(
        move_to_group_candidates({PanelId::canvas, PanelId::tools}, PanelId::tools).empty());
}

TEST(DockMenus, ContextMenuEntriesAndTheirOperations) {
    testing::HeadlessContext gui;
    desktop_ui::Translator tr{desktop_ui::english_locale(),
                              desktop_ui::locale_catalog(desktop_ui::english_locale())};
    std::vector<DockOperation> ops;
    PanelId panel = PanelId::tools;
    std::vector<std::string> labels;
    std::optional<ImVec2> close_at;
    auto body = [&] {
        ImGui::Begin("host");
        if (!ImGui::IsPopupOpen("tab-menu")) ImGui::OpenPopup("tab-menu");
        if (ImGui::BeginPopup("tab-menu")) {
            panel_context_menu(ops, panel, {10, 10, 200, 300},
                               {PanelId::canvas, PanelId::tools, PanelId::inspector}, tr);
            close_at = ImGui::GetItemRectMin();
            ImGui::EndPopup();
        }
        ImGui::End();
    };
    gui.frame(body);
    gui.frame(body);
    ASSERT_TRUE(close_at);
    // The last entry drawn is "Close panel": click it.
    gui.mouse(close_at->x + 5, close_at->y + 5);
    gui.frame(body);
    gui.button(true);
    gui.frame(body);
    gui.button(false);
    gui.frame(body);
    ASSERT_EQ(ops.size(), 1U);
    EXPECT_EQ(std::get<DockOperation::Close>(ops[0].value).panel, PanelId::tools);

    // The document panel's menu has no entries at all.
    panel = PanelId::canvas;
    ops.clear();
    ImGuiID last = 0;
    auto canvas_body = [&] {
        ImGui::Begin("host");
        if (!ImGui::IsPopupOpen("tab-menu")) ImGui::OpenPopup("tab-menu");
        if (ImGui::BeginPopup("tab-menu")) {
            ImGui::Dummy({1, 1});
            last = ImGui::GetItemID();
            panel_context_menu(ops, panel, {10, 10, 200, 300}, {}, tr);
            EXPECT_EQ(ImGui::GetItemID(), last);  // nothing drawn after the marker
            ImGui::EndPopup();
        }
        ImGui::End();
    };
    gui.frame(canvas_body);
    EXPECT_TRUE(ops.empty());
}

}  // namespace
}  // namespace ui_imgui
