#include "ui-imgui/parts/page_display_menu.h"

#include <gtest/gtest.h>

#include "testsupport/imgui_harness.h"

namespace ui_imgui::parts {
namespace {

TEST(PageDisplayMenu, ChoosingReturnsTheCommandEvenWhenSelected) {
    kv::testsupport::Harness ui;
    desktop_ui::DocView view;
    std::optional<std::string> chosen;
    std::optional<std::string> any;
    auto frame = [&] {
        ui.frame([&] {
            ImGui::SetCursorScreenPos(ImVec2(0, 0));
            chosen = page_display_menu(view, IM_COL32(107, 107, 115, 255));
            if (chosen) any = chosen;
        });
    };
    frame();
    // Rows of the default font: the label, then "Single page".
    const float line = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
    ui.mouse(20, line * 1.5f);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(any, "view.layout.single");
    // In single-page layout the cover box is disabled: a click on it chooses nothing.
    any.reset();
    const float cover_y = line * 4 + ImGui::GetStyle().ItemSpacing.y * 2 + 8;
    ui.mouse(10, cover_y);
    frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_NE(any, std::optional<std::string>("view.layout.cover"));
    // The same click in two-page layout chooses it.
    view.layout = desktop_ui::view::PageLayout::TwoUp;
    for (int i = 0; i < 40; ++i) frame();
    ui.button(true);
    frame();
    ui.button(false);
    frame();
    EXPECT_EQ(any, std::optional<std::string>("view.layout.cover"));
}

}  // namespace
}  // namespace ui_imgui::parts
