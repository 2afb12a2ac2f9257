#include "ui-imgui/menus/tab_strip_view.h"

#include <gtest/gtest.h>

#include "desktop-ui/translate.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

struct StripFixture {
    testing::HeadlessContext gui;
    desktop_ui::Translator tr{desktop_ui::english_locale(),
                              desktop_ui::locale_catalog(desktop_ui::english_locale())};
    TabStripMemory memory;
    TabStripInput input;
    TabStripOutput out;
    desktop_ui::WidgetSnapshot tree;

    StripFixture() {
        input.tabs = {{11, 0, "alpha.pdf", "alpha.pdf", false, true},
                      {12, 1, "beta.pdf", "beta.pdf", false, true},
                      {13, 2, "gamma.pdf", "gamma.pdf", false, false}};
        input.active_tab = 0;
    }
    void frame() {
        gui.frame([&] {
            desktop_ui::WidgetTreeBuilder b;
            b.begin_frame();
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({1200, 40});
            ImGui::Begin("tab_strip", nullptr, ImGuiWindowFlags_NoDecoration);
            out = draw_tab_strip(memory, input, tr, &b);
            ImGui::End();
            tree = b.finish();
        });
    }
    desktop_ui::WidgetBounds bounds(std::string_view label, std::string_view role = "Tab") {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label && *n.label == label && n.role == role) return *n.bounds;
        }
        ADD_FAILURE() << label;
        return {};
    }
};

TEST(TabStripView, DraggingATabPastItsNeighbourMovesIt) {
    StripFixture f;
    f.frame();
    const auto a = f.bounds("alpha.pdf");
    const auto b = f.bounds("beta.pdf");
    EXPECT_LE(a.x1, b.x0);  // side by side, first tab first
    f.gui.mouse(a.x0 + 10, (a.y0 + a.y1) / 2);
    f.frame();
    f.gui.button(true);
    f.frame();
    for (float x = a.x0 + 10; x <= b.x1 - 5; x += 20) {
        f.gui.mouse(x, (a.y0 + a.y1) / 2);
        f.frame();
        EXPECT_FALSE(f.out.move);
    }
    f.gui.button(false);
    f.frame();
    ASSERT_TRUE(f.out.move.has_value());
    EXPECT_EQ(f.out.move->first, 0U);
    EXPECT_EQ(f.out.move->second, 1U);
}

TEST(TabStripView, ClickSelectsAndHomeAndOpenReport) {
    StripFixture f;
    f.frame();
    const auto g = f.bounds("gamma.pdf");
    f.gui.mouse(g.x0 + 10, (g.y0 + g.y1) / 2);
    f.frame();
    f.gui.button(true);
    f.frame();
    f.gui.button(false);
    f.frame();
    EXPECT_EQ(f.out.select, 2U);
    EXPECT_FALSE(f.out.move);

    const auto home = f.bounds("Home");
    f.gui.mouse(home.x0 + 3, home.y0 + 3);
    f.frame();
    f.gui.button(true);
    f.frame();
    f.gui.button(false);
    f.frame();
    EXPECT_TRUE(f.out.home);
}

TEST(TabStripView, CloseButtonAsksToCloseThatTab) {
    StripFixture f;
    f.frame();
    const auto close = f.bounds("Close beta.pdf", "Button");
    f.gui.mouse(close.x0 + 2, close.y0 + 2);
    f.frame();
    f.gui.button(true);
    f.frame();
    f.gui.button(false);
    f.frame();
    ASSERT_TRUE(f.out.action.has_value());
    EXPECT_EQ(f.out.action->kind, desktop_ui::menus::TabAction::Kind::CloseTab);
    EXPECT_EQ(f.out.action->doc, 12U);
}

TEST(TabStripView, RightToLeftPutsTheFirstTabAtTheRightAndDragsMirror) {
    StripFixture f;
    f.input.right_to_left = true;
    f.frame();
    const auto a = f.bounds("alpha.pdf");
    const auto b = f.bounds("beta.pdf");
    const auto home = f.bounds("Home");
    EXPECT_GE(a.x0, b.x1);     // the first tab stands right of the second
    EXPECT_GT(home.x0, a.x0);  // the Home tab at the right end
    // Drag alpha leftwards past beta: it becomes the second tab.
    const float y = (a.y0 + a.y1) / 2;
    f.gui.mouse(a.x1 - 30, y);
    f.frame();
    f.gui.button(true);
    f.frame();
    for (float x = a.x1 - 30; x >= b.x0 + 5; x -= 20) {
        f.gui.mouse(x, y);
        f.frame();
    }
    f.gui.button(false);
    f.frame();
    ASSERT_TRUE(f.out.move.has_value());
    EXPECT_EQ(f.out.move->first, 0U);
    EXPECT_EQ(f.out.move->second, 1U);
}

}  // namespace
}  // namespace ui_imgui
