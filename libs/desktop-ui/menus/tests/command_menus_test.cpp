#include "desktop-ui/menus/command_menus.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "desktop-ui/translate.h"

namespace desktop_ui::menus {
namespace {

const Translator& english() {
    static const Translator tr(english_locale(), locale_catalog(english_locale()));
    return tr;
}

TEST(CommandMenus, MenuTablesAndCommandTableAgree) {
    const auto rows = command_rows();
    ASSERT_EQ(rows.size(), kCommandCount);
    EXPECT_TRUE(commands_outside_menus(rows).empty());
    for (auto id : collect_menu_command_ids()) EXPECT_NE(find_command(id), nullptr) << id;
    EXPECT_EQ(menu_title_for_command("page.combine", rows), "File");
    EXPECT_EQ(menu_title_for_command("view.theme", rows), std::nullopt);

    MenuContext ctx;
    ctx.tr = &english();
    ctx.command = command_lookup({});
    ctx.table = rows;
    EXPECT_EQ(menu_command_entries(ctx, "File").size(), 33U);
    EXPECT_EQ(menu_command_entries(ctx, "Edit").size(), 8U);
    EXPECT_EQ(menu_command_entries(ctx, "Pages").size(), 16U);
    EXPECT_EQ(menu_command_entries(ctx, "Help").size(), 6U);
}

TEST(CommandMenus, ShortcutLabelsOfTheTable) {
    struct Case {
        const char* id;
        const char* shown;
    };
    const Case kCases[] = {{"file.save_as", "Ctrl+Shift+S"},        {"view.read_mode", "Ctrl+H"},
                           {"view.previous_tab", "Ctrl+Shift+Tab"}, {"app.preferences", "Ctrl+,"},
                           {"view.next_tab", "Ctrl+Tab"},           {"bookmark.add", "Ctrl+B"}};
    for (const auto& c : kCases) {
        const auto* spec = find_command(c.id);
        ASSERT_NE(spec, nullptr) << c.id;
        ASSERT_TRUE(spec->shortcut) << c.id;
        EXPECT_EQ(shortcut_label(english(), *spec->shortcut), c.shown) << c.id;
    }
    EXPECT_EQ(shortcut_text(*find_command("file.save_as")->shortcut, ShortcutStyle::MacSymbols),
              "\u21E7\u2318S");
    EXPECT_EQ(shortcut_hint(english(), "Save ({key})", nullptr), "Save ()");
}

TEST(CommandMenus, UndoLabelsEnabledStatesAndDetails) {
    CommandFacts facts;
    const auto* undo = find_command("edit.undo");
    EXPECT_EQ(english_menu_label(*undo, facts), "Undo");
    EXPECT_FALSE(command_enabled(*undo, facts));
    facts.document = DocumentFacts{};
    facts.document->can_undo = true;
    facts.newest_undo = "Rotate pages";
    EXPECT_EQ(english_menu_label(*undo, facts), "Undo Rotate pages");
    EXPECT_TRUE(command_enabled(*undo, facts));
    EXPECT_FALSE(command_enabled(*find_command("view.layout.cover"), facts));
    facts.two_page_layout = true;
    EXPECT_TRUE(command_enabled(*find_command("view.layout.cover"), facts));

    CommandFacts combine;
    combine.combine_page_current = true;
    combine.combine_can_undo = true;
    EXPECT_TRUE(command_enabled(*undo, combine));
    EXPECT_FALSE(command_enabled(*find_command("file.save"), combine));

    auto shown = palette_commands(english(), {}, true);
    auto hidden = palette_commands(english(), {}, false);
    const auto at = [](const std::vector<search::PaletteCommand>& v, std::string_view id) {
        return *std::find_if(v.begin(), v.end(), [&](auto& c) { return c.id == id; });
    };
    EXPECT_EQ(at(shown, "page.rotate").detail, "Document");
    EXPECT_EQ(at(hidden, "page.rotate").detail, "Pages");
    EXPECT_EQ(at(shown, "file.save").detail, "Ctrl+S");
    EXPECT_EQ(search_commands(english(), {}).size(), kCommandCount);
}

}  // namespace
}  // namespace desktop_ui::menus
