#include "ui-imgui/menus/menu_widgets.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop-ui/translate.h"
#include "imgui_internal.h"
#include "ui-imgui/menus/mode_bar_view.h"
#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using namespace desktop_ui::menus;

struct WidgetFixture {
    testing::HeadlessContext gui;
    desktop_ui::Translator tr{desktop_ui::english_locale(),
                              desktop_ui::locale_catalog(desktop_ui::english_locale())};
    MenuWidgetMemory memory;
    MenuContext ctx;
    std::map<std::string, CommandInfo, std::less<>> rows;
    desktop_ui::WidgetSnapshot tree;

    WidgetFixture() {
        ctx.tr = &tr;
        ctx.table = {{"file.open", "File"},
                     {"file.save", "File"},
                     {"page.rotate", "Pages"},
                     {"help.about", "Help"}};
        for (const auto& [id, menu] : ctx.table)
            rows[id] = CommandInfo{"Label " + id, std::nullopt, true};
        ctx.command = [this](std::string_view id) -> std::optional<CommandInfo> {
            auto it = rows.find(id);
            if (it == rows.end()) return std::nullopt;
            return it->second;
        };
    }
    template <class F>
    void frame(F&& body) {
        gui.frame([&] {
            desktop_ui::WidgetTreeBuilder b;
            b.begin_frame();
            body(&b);
            tree = b.finish();
        });
    }
    std::optional<desktop_ui::WidgetBounds> bounds(std::string_view label) const {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label && *n.label == label && n.bounds) return *n.bounds;
        }
        return std::nullopt;
    }
};

TEST(MenuWidgets, RightToLeftSubmenuOpensToTheLeftOnHover) {
    WidgetFixture f;
    std::optional<float> entry_x0;
    bool shown = false;
    auto body = [&](desktop_ui::WidgetTreeBuilder*) {
        ImGui::SetNextWindowPos({600, 100});
        ImGui::Begin("menu", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        ImGui::PushItemWidth(200);
        ImGui::Selectable("first");
        shown = popup_submenu(f.memory, "Side panels", Side::Left, true,
                              [&] { ImGui::Selectable("Comments"); });
        entry_x0 = ImGui::GetItemRectMin().x;
        ImGui::End();
    };
    f.frame(body);
    f.frame(body);
    EXPECT_FALSE(shown);
    // Hover the entry.
    f.gui.mouse(620, 100 + ImGui::GetStyle().WindowPadding.y +
                         ImGui::GetTextLineHeightWithSpacing() * 1.5F);
    f.frame(body);
    f.frame(body);
    ASSERT_TRUE(shown);
    const auto it = f.memory.rects.begin();
    ASSERT_NE(it, f.memory.rects.end());
    f.frame(body);
    EXPECT_LT(f.memory.rects.begin()->second.x1, 600.0F);  // to the left of the menu
    // Escape closes the whole chain.
    f.gui.key(ImGuiKey_Escape);
    f.frame(body);
    EXPECT_TRUE(f.memory.close_chain);
}

TEST(MenuWidgets, DisabledEntryNeverOpens) {
    WidgetFixture f;
    bool shown = false;
    auto body = [&](desktop_ui::WidgetTreeBuilder*) {
        ImGui::SetNextWindowPos({600, 100});
        ImGui::Begin("menu", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize);
        shown = popup_submenu(f.memory, "Set status", Side::Left, false,
                              [] { ImGui::Selectable("None"); });
        ImGui::End();
    };
    f.frame(body);
    f.gui.mouse(610, 100 + ImGui::GetStyle().WindowPadding.y + 4);
    for (int i = 0; i < 3; ++i) f.frame(body);
    f.gui.button(true);
    f.frame(body);
    f.gui.button(false);
    f.frame(body);
    EXPECT_FALSE(shown);
}

TEST(ModeBar, ModesAndTheCompactMainMenu) {
    WidgetFixture f;
    ModeBarOutput out;
    auto body = [&](desktop_ui::WidgetTreeBuilder* tree) {
        ImGui::SetNextWindowPos({0, 40});
        ImGui::SetNextWindowSize({1200, 48});
        ImGui::Begin("mode_bar", nullptr, ImGuiWindowFlags_NoDecoration);
        auto o =
            draw_mode_bar(f.memory, desktop_ui::WorkspaceMode::All, false, false, f.ctx, {}, tree);
        if (o.mode) out.mode = o.mode;
        if (o.action) out.action = o.action;
        ImGui::End();
    };
    auto click = [&](std::string_view label) {
        const auto b = f.bounds(label);
        ASSERT_TRUE(b) << label;
        f.gui.mouse((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2);
        f.frame(body);
        f.gui.button(true);
        f.frame(body);
        f.gui.button(false);
        f.frame(body);
    };
    f.frame(body);
    ASSERT_TRUE(f.bounds("Menu"));
    click("Edit");
    EXPECT_EQ(out.mode, desktop_ui::WorkspaceMode::Edit);
    click("Menu");
    f.frame(body);
    ASSERT_TRUE(f.bounds("File"));
    const auto file = *f.bounds("File");
    f.gui.mouse(file.x0 + 10, (file.y0 + file.y1) / 2);
    for (int i = 0; i < 4; ++i) f.frame(body);
    ASSERT_TRUE(f.bounds("Label file.save"));
    click("Label file.save");
    ASSERT_TRUE(out.action);
    EXPECT_EQ(std::get<CommandAction>(*out.action).id, "file.save");
}

}  // namespace
}  // namespace ui_imgui
