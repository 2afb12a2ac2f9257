#include "ui-imgui/menus/main_chrome.h"

#include <gtest/gtest.h>

#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using namespace desktop_ui;

void add_doc(AppState& s, DocId id, std::string name) {
    AppDocument d;
    d.id = id;
    d.doc.name = name;
    d.doc.path = "/docs/" + name;
    s.documents.push_back(std::move(d));
    DocView v;
    v.doc_id = id;
    s.tabs.push_back(std::move(v));
}

struct ChromeFixture {
    testing::HeadlessContext gui;
    AppState state;
    ChromeMemory memory;
    ChromeServices services;
    std::vector<std::string> ran;
    WidgetSnapshot tree;

    ChromeFixture() {
        services.run_command = [this](AppState&, std::string_view id) { ran.emplace_back(id); };
        add_doc(state, 1, "one.pdf");
        add_doc(state, 2, "two.pdf");
        state.active_tab = 0;
    }
    void frame(MenuEntryKeys keys = {}) {
        gui.frame([&] {
            WidgetTreeBuilder b;
            b.begin_frame();
            draw_chrome_top(state, memory, services, keys, &b);
            draw_chrome_overlays(state, memory, services, &b);
            tree = b.finish();
        });
    }
    std::optional<WidgetBounds> bounds(std::string_view label, std::string_view role) const {
        for (const auto& [id, n] : tree.nodes) {
            if (n.label && *n.label == label && n.role == role && n.bounds) return *n.bounds;
        }
        return std::nullopt;
    }
    void click(std::string_view label, std::string_view role) {
        const auto b = bounds(label, role);
        ASSERT_TRUE(b) << label;
        gui.mouse((b->x0 + b->x1) / 2, (b->y0 + b->y1) / 2);
        frame();
        gui.button(true);
        frame();
        gui.button(false);
        frame();
    }
};

TEST(MainChrome, F10OpensFileAndAnEntryRunsItsCommand) {
    ChromeFixture f;
    f.frame();
    MenuEntryKeys f10;
    f10.f10 = true;
    f.frame(f10);
    f.frame();
    ASSERT_TRUE(f.bounds("Open\u2026", "MenuItem"));
    f.click("Open\u2026", "MenuItem");
    EXPECT_EQ(f.ran, std::vector<std::string>{"file.open"});
}

TEST(MainChrome, F10IsTakenFromTheFrameInput) {
    testing::HeadlessContext gui;
    constexpr int kF10 = 299;
    bool later_saw = true;
    bool taken = false;
    ImGui::GetIO().KeysDown[kF10] = true;
    gui.frame([&] {
        taken = menu_entry_keys(kF10, false).f10;
        later_saw = ImGui::IsKeyPressed(kF10);
    });
    EXPECT_TRUE(taken);
    EXPECT_FALSE(later_saw);
    ImGui::GetIO().KeysDown[kF10] = true;  // still held: no new press next frame
    gui.frame([&] { taken = menu_entry_keys(kF10, false).f10; });
    EXPECT_FALSE(taken);
    ImGui::GetIO().KeyShift = true;  // Shift+F10 is left to other widgets
    gui.frame([] {});
    ImGui::GetIO().KeysDown[kF10] = true;
    gui.frame([&] {
        taken = menu_entry_keys(kF10, false).f10;
        later_saw = ImGui::IsKeyPressed(kF10);
    });
    EXPECT_FALSE(taken);
    EXPECT_TRUE(later_saw);
}

TEST(MainChrome, DraggingTabsReordersTheApplicationsTabs) {
    ChromeFixture f;
    f.frame();
    const auto a = *f.bounds("one.pdf", "Tab");
    const auto b = *f.bounds("two.pdf", "Tab");
    const float y = (a.y0 + a.y1) / 2;
    f.gui.mouse(a.x0 + 8, y);
    f.frame();
    f.gui.button(true);
    f.frame();
    for (float x = a.x0 + 8; x <= b.x1 - 4; x += 15) {
        f.gui.mouse(x, y);
        f.frame();
    }
    f.gui.button(false);
    f.frame();
    ASSERT_EQ(f.state.tabs.size(), 2U);
    EXPECT_EQ(f.state.tabs[0].doc_id, 2U);
    EXPECT_EQ(f.state.tabs[1].doc_id, 1U);
    EXPECT_EQ(f.state.active_tab, 1U);  // the same document stays selected
}

TEST(MainChrome, PaletteRunsTheChosenCommand) {
    ChromeFixture f;
    f.state.palette_open = true;
    f.frame();
    f.frame();
    ImGui::GetIO().AddInputCharactersUTF8("properties");
    f.frame();
    f.frame();
    f.gui.key(ImGuiKey_Enter);
    f.frame();
    EXPECT_FALSE(f.state.palette_open);
    EXPECT_TRUE(f.state.palette_query.empty());
    ASSERT_EQ(f.ran.size(), 1U);
}

}  // namespace
}  // namespace ui_imgui
