#include "ui-imgui/menus/palette_view.h"

#include <gtest/gtest.h>

#include "ui-imgui/testing/headless.h"

namespace ui_imgui {
namespace {

using desktop_ui::search::PaletteSources;

struct PaletteFixture {
    testing::HeadlessContext gui;
    PaletteMemory memory;
    std::string query;
    PaletteSources sources;
    PaletteResult last;
    desktop_ui::WidgetSnapshot tree;

    PaletteFixture() {
        sources.tool_detail = "Tool";
        sources.commands = {{"file.open", "Open…", "Open…", "Ctrl+O", "", true},
                            {"file.save", "Save", "Save", "Ctrl+S", "", true},
                            {"file.save_as", "Save as…", "Save as…", "Ctrl+Shift+S", "", true}};
    }
    void frame() {
        gui.frame([&] {
            desktop_ui::WidgetTreeBuilder b;
            b.begin_frame();
            last = draw_command_palette(memory, query, sources, false, &b);
            tree = b.finish();
        });
    }
    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        frame();
    }
};

TEST(PaletteView, TypingRanksArrowsMoveEnterChooses) {
    PaletteFixture f;
    f.frame();
    f.frame();
    f.type("sa");
    EXPECT_EQ(f.query, "sa");
    f.gui.key(ImGuiKey_DownArrow);
    f.frame();
    EXPECT_EQ(f.memory.selected, 1U);
    f.frame();
    f.gui.key(ImGuiKey_Enter);
    f.frame();
    ASSERT_TRUE(f.last.chosen.has_value());
    EXPECT_EQ(*f.last.chosen->command_id, "file.save_as");
    EXPECT_TRUE(f.last.close);
    EXPECT_TRUE(f.last.clear_query);
}

TEST(PaletteView, EscapeKeepsTheQueryClickOutsideEmptiesIt) {
    PaletteFixture f;
    f.frame();
    f.frame();
    f.type("op");
    f.gui.key(ImGuiKey_Escape);
    f.frame();
    EXPECT_TRUE(f.last.close);
    EXPECT_FALSE(f.last.clear_query);
    f.frame();
    f.gui.mouse(5, 700);
    f.gui.button(true);
    f.frame();
    EXPECT_TRUE(f.last.close);
    EXPECT_TRUE(f.last.clear_query);
}

}  // namespace
}  // namespace ui_imgui
