#include "ui-imgui/menus/menu_bar.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop-ui/translate.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using namespace desktop_ui::menus;
using testing::HeadlessContext;

struct Fixture {
    HeadlessContext gui;
    desktop_ui::Translator tr{desktop_ui::english_locale(),
                              desktop_ui::locale_catalog(desktop_ui::english_locale())};
    std::map<std::string, CommandInfo, std::less<>> rows;
    MenuContext ctx;
    MenuBarMemory memory;
    desktop_ui::WidgetSnapshot last;
    std::optional<MenuAction> action;
    float bar_width = 1200;
    bool rtl = false;

    Fixture() {
        for (auto id : collect_menu_command_ids()) {
            rows[std::string(id)] = CommandInfo{std::string(id), std::nullopt, true};
            ctx.table.emplace_back(std::string(id), std::nullopt);
        }
        rows["file.save"].enabled = false;
        ctx.tr = &tr;
        ctx.command = [this](std::string_view id) -> std::optional<CommandInfo> {
            auto it = rows.find(id);
            if (it == rows.end()) return std::nullopt;
            return it->second;
        };
    }

    void frame(MenuEntryKeys keys = {}) {
        gui.frame([&] {
            desktop_ui::WidgetTreeBuilder tree;
            tree.begin_frame();
            ImGui::SetNextWindowPos({0, 0});
            ImGui::SetNextWindowSize({bar_width, 30});
            ImGui::Begin("bar", nullptr, ImGuiWindowFlags_NoDecoration);
            menu_keyboard_entry(memory, keys);
            auto r = draw_menu_bar(memory, ctx, rtl, &tree);
            if (r.action) action = r.action;
            ImGui::End();
            last = tree.finish();
        });
    }

    const desktop_ui::WidgetNode* node(std::string_view label) const {
        for (const auto& [id, n] : last.nodes) {
            if (n.label && *n.label == label) return &n;
        }
        return nullptr;
    }
    void click(std::string_view label) {
        const auto* n = node(label);
        ASSERT_NE(n, nullptr) << label;
        const float x = (n->bounds->x0 + n->bounds->x1) / 2;
        const float y = (n->bounds->y0 + n->bounds->y1) / 2;
        gui.mouse(x, y);
        frame();
        gui.button(true);
        frame();
        gui.button(false);
        frame();
    }
};

TEST(MenuBarView, F10OpensTheFirstMenuAndKeysRunACommand) {
    Fixture f;
    f.frame();
    EXPECT_EQ(f.node("file.open"), nullptr);
    MenuEntryKeys f10;
    f10.f10 = true;
    f.frame(f10);
    f.frame();
    ASSERT_NE(f.node("file.open"), nullptr);
    EXPECT_TRUE(f.memory.open.has_value());
    // The first enabled entry is highlighted; Down moves on; Enter runs it.
    f.gui.key(ImGuiKey_DownArrow);
    f.frame();
    f.gui.key(ImGuiKey_Enter);
    f.frame();
    ASSERT_TRUE(f.action.has_value());
    EXPECT_EQ(std::get<CommandAction>(*f.action).id, "file.pin_folder");  // Open Recent is disabled
    EXPECT_FALSE(f.memory.open.has_value());
    f.frame();
    EXPECT_EQ(f.node("file.open"), nullptr);
}

TEST(MenuBarView, F10AgainAndEscapeClose) {
    Fixture f;
    MenuEntryKeys f10;
    f10.f10 = true;
    f.frame(f10);
    f.frame();
    EXPECT_TRUE(f.memory.open);
    f.frame(f10);
    EXPECT_FALSE(f.memory.open);
    f.frame();
    f.frame(f10);
    f.frame();
    f.gui.key(ImGuiKey_Escape);
    f.frame();
    EXPECT_FALSE(f.memory.open);
    // A blocked frame (a dialog is open) ignores F10.
    MenuEntryKeys blocked = f10;
    blocked.blocked = true;
    f.frame(blocked);
    EXPECT_FALSE(f.memory.open);
}

TEST(MenuBarView, AltTapOpensArrowsSwitchMenus) {
    Fixture f;
    MenuEntryKeys alt;
    alt.alt_down = true;
    f.frame(alt);
    f.frame(alt);
    f.frame();  // released: a tap
    EXPECT_EQ(f.memory.open, 0U);
    f.frame();
    f.gui.key(ImGuiKey_RightArrow);  // File's first entry is a command: next menu
    f.frame();
    EXPECT_EQ(f.memory.open, 1U);
    f.gui.key(ImGuiKey_LeftArrow);
    f.frame();
    f.frame();  // the key comes up between presses
    f.gui.key(ImGuiKey_LeftArrow);
    f.frame();
    EXPECT_EQ(f.memory.open, 7U);  // wraps to Help
}

TEST(MenuBarView, PointerOpensMenusAndSubmenus) {
    Fixture f;
    f.frame();
    f.click("View");
    EXPECT_EQ(f.memory.open, 2U);
    f.frame();
    // Hovering a submenu entry opens it; its entries become clickable.
    const auto* zoom = f.node("Zoom");
    ASSERT_NE(zoom, nullptr);
    f.gui.mouse(zoom->bounds->x0 + 20, (zoom->bounds->y0 + zoom->bounds->y1) / 2);
    f.frame();
    f.frame();
    f.frame();
    ASSERT_NE(f.node("view.fit_visible"), nullptr);
    f.click("view.fit_visible");
    ASSERT_TRUE(f.action.has_value());
    EXPECT_EQ(std::get<CommandAction>(*f.action).id, "view.fit_visible");
    EXPECT_FALSE(f.memory.open);
}

TEST(MenuBarView, KeysWalkIntoASubmenuAndBack) {
    Fixture f;
    f.frame();
    f.click("View");
    f.frame();
    f.gui.key(ImGuiKey_DownArrow);  // opened by the pointer: Down highlights the first entry
    f.frame();
    f.frame();
    f.gui.key(ImGuiKey_RightArrow);  // "Zoom" is a submenu: Right opens it
    f.frame();
    f.frame();
    f.frame();
    ASSERT_NE(f.node("view.fit_visible"), nullptr);
    EXPECT_EQ(f.memory.nav.current_level, 1U);
    f.gui.key(ImGuiKey_LeftArrow);  // back to the parent, its highlight kept
    f.frame();
    f.frame();
    EXPECT_EQ(f.memory.nav.current_level, 0U);
    EXPECT_EQ(f.node("view.fit_visible"), nullptr);
    f.gui.key(ImGuiKey_RightArrow);
    f.frame();
    f.frame();
    f.frame();
    f.gui.key(ImGuiKey_Enter);  // the submenu's first enabled entry is highlighted
    f.frame();
    ASSERT_TRUE(f.action.has_value());
    EXPECT_EQ(std::get<CommandAction>(*f.action).id, "view.fit_visible");
}

TEST(MenuBarView, DisabledEntriesAndChecksInTheTree) {
    Fixture f;
    f.frame();
    f.click("File");
    f.frame();
    const auto* save = f.node("file.save");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->disabled);
    f.click("file.save");
    EXPECT_FALSE(f.action.has_value());
}

TEST(MenuBarView, NarrowBarShowsMore) {
    Fixture f;
    f.bar_width = 260;
    f.frame();
    ASSERT_NE(f.node("More"), nullptr);
    EXPECT_EQ(f.node("Help"), nullptr);
    f.click("More");
    f.frame();
    EXPECT_NE(f.node("Help"), nullptr);  // as a submenu of More
}

TEST(MenuBarView, RightToLeftBarAndPointerSwitching) {
    Fixture f;
    f.rtl = true;
    f.frame();
    const auto file = *f.node("File")->bounds;
    const auto edit = *f.node("Edit")->bounds;
    EXPECT_GT(file.x0, edit.x0);  // File at the right end
    f.click("File");
    f.frame();
    ASSERT_FALSE(f.memory.level_rects.empty());
    EXPECT_NEAR(f.memory.level_rects[0].x1, file.x1, 1.0F);  // right edges aligned
    // Moving the pointer onto another title opens its menu.
    f.gui.mouse((edit.x0 + edit.x1) / 2, (edit.y0 + edit.y1) / 2);
    f.frame();
    EXPECT_EQ(f.memory.open, 1U);
    // Right arrow in a right-to-left bar goes to the previous menu: File.
    f.frame();
    f.gui.key(ImGuiKey_RightArrow);
    f.frame();
    EXPECT_EQ(f.memory.open, 0U);
}

TEST(MenuBarView, LongMenusScrollBetweenArrowStrips) {
    Fixture f;
    ImGui::GetIO().DisplaySize = {1280, 260};
    f.frame();
    f.click("File");
    f.frame();
    f.frame();
    ASSERT_FALSE(f.memory.level_rects.empty());
    const auto level = f.memory.level_rects[0];
    EXPECT_LE(level.y1, 260.0F);  // kept on the screen
    EXPECT_GT(f.memory.level_content[0], level.height());
    EXPECT_EQ(f.memory.level_scroll[0], 0.0F);
    // Rest the pointer on the lower strip: the level scrolls, then stops at its end.
    f.gui.mouse((level.x0 + level.x1) / 2, level.y1 - ImGui::GetStyle().WindowPadding.y - 8);
    f.frame();
    f.frame();
    const float after_two = f.memory.level_scroll[0];
    EXPECT_GT(after_two, 0.0F);
    EXPECT_LE(after_two, 2 * 600.0F / 60.0F + 0.01F);
    for (int i = 0; i < 200; ++i) f.frame();
    const float end = f.memory.level_scroll[0];
    f.frame();
    EXPECT_EQ(f.memory.level_scroll[0], end);
    EXPECT_GT(end, after_two);
}

}  // namespace
}  // namespace ui_imgui
