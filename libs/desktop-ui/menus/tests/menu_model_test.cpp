#include "desktop-ui/menus/menu_model.h"

#include <gtest/gtest.h>

#include <map>

#include "desktop-ui/translate.h"

namespace desktop_ui::menus {
namespace {

const Translator& english() {
    static const Translator tr(english_locale(), locale_catalog(english_locale()));
    return tr;
}

// A command table standing in for the program's: every listed id plus the
// two offered otherwise, with a few rows made special.
struct FakeTable {
    std::map<std::string, CommandInfo> rows;
    std::vector<std::pair<std::string, std::optional<std::string>>> order;

    FakeTable() {
        for (auto id : collect_menu_command_ids()) add(std::string(id), std::nullopt, true);
        add("view.theme", "View", true);
        add("file.clear_recent", std::nullopt, true);
        rows["file.save_as"].shortcut = ShortcutKeys{"S", true, true, false};
        rows["view.read_mode"].shortcut = ShortcutKeys{"H", true, false, true};
        rows["edit.undo"].enabled = false;
        rows["edit.undo"].english_label = "Undo";
    }
    void add(std::string id, std::optional<std::string> menu, bool enabled) {
        rows[id] = CommandInfo{"Label of " + id, std::nullopt, enabled};
        order.emplace_back(std::move(id), std::move(menu));
    }
    MenuContext context(MenuFacts facts = {}) const {
        MenuContext ctx;
        ctx.tr = &english();
        ctx.command = [this](std::string_view id) -> std::optional<CommandInfo> {
            auto it = rows.find(std::string(id));
            if (it == rows.end()) return std::nullopt;
            return it->second;
        };
        ctx.facts = std::move(facts);
        ctx.table = order;
        return ctx;
    }
};

const MenuSubmenu* find_submenu(const std::vector<MenuEntry>& items, std::string_view label) {
    for (const auto& e : items) {
        if (auto* s = as_submenu(e); s != nullptr && s->label == label) return s;
    }
    return nullptr;
}
const MenuItem* find_item(const std::vector<MenuEntry>& items, std::string_view label) {
    for (const auto& e : items) {
        if (auto* i = as_item(e); i != nullptr && i->label == label) return i;
    }
    return nullptr;
}
std::vector<std::string> labels(const std::vector<MenuEntry>& items) {
    std::vector<std::string> out;
    for (const auto& e : items) {
        if (is_separator(e)) out.push_back("-");
        if (auto* i = as_item(e)) out.push_back(i->label);
        if (auto* s = as_submenu(e)) out.push_back(s->label + " >");
    }
    return out;
}

TEST(MenuModel, OpenRecentFollowsTheRecentList) {
    FakeTable t;
    auto file = menu_entries_for(t.context(), "File");
    const auto* disabled = find_item(file, "Label of file.open_recent");
    ASSERT_NE(disabled, nullptr);
    EXPECT_FALSE(disabled->enabled);

    MenuFacts facts;
    facts.recent = {{"a.pdf", "/x/a.pdf"}, {"b.pdf", "/x/b.pdf"}, {"c.pdf", "/x/c.pdf"}};
    file = menu_entries_for(t.context(facts), "File");
    const auto* recent = find_submenu(file, "Label of file.open_recent");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(labels(recent->children),
              (std::vector<std::string>{"a.pdf", "b.pdf", "c.pdf", "-", "Clear Recent Files"}));
    EXPECT_EQ(std::get<OpenRecentAction>(as_item(recent->children[1])->action).path, "/x/b.pdf");
    EXPECT_EQ(as_item(recent->children[1])->detail, "/x/b.pdf");
    EXPECT_TRUE(std::holds_alternative<ClearRecentAction>(as_item(recent->children[4])->action));
}

TEST(MenuModel, HomeTabViewMenuHasNoDocumentEntries) {
    FakeTable t;
    auto view = menu_entries_for(t.context(), "View");
    const auto* zoom = find_submenu(view, "Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(labels(zoom->children),
              (std::vector<std::string>{
                  "Label of view.fit_visible", "-", "Label of view.marquee_zoom",
                  "Label of view.fit_width_scrolling", "Label of view.fit_one_page"}));
    const auto* nav = find_submenu(view, "Page navigation");
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(labels(nav->children), std::vector<std::string>{"Label of view.focus_page_input"});
    const auto* rotate = find_submenu(view, "Rotate view");
    ASSERT_NE(rotate, nullptr);
    EXPECT_TRUE(rotate->children.empty());
    EXPECT_FALSE(rotate->enabled);
    // Layout rows are no check entries without a document.
    const auto* display = find_submenu(view, "Page display");
    EXPECT_EQ(as_item(display->children[0])->check, CheckState::None);
}

TEST(MenuModel, DocumentViewEntriesChecksAndHistory) {
    FakeTable t;
    MenuFacts facts;
    facts.document_active = true;
    facts.two_up = true;
    facts.side_panel = 0;
    facts.theme = 2;
    auto view = menu_entries_for(t.context(facts), "View");
    const auto* zoom = find_submenu(view, "Zoom");
    EXPECT_EQ(as_item(zoom->children[0])->label, "Actual size");
    EXPECT_EQ(as_item(zoom->children[0])->shortcut, "Ctrl+1");
    EXPECT_EQ(as_item(zoom->children[6])->shortcut, "Ctrl++");
    EXPECT_EQ(as_item(zoom->children[7])->shortcut, "Ctrl+\u2212");
    const auto* nav = find_submenu(view, "Page navigation");
    EXPECT_FALSE(as_item(nav->children[2])->enabled);  // Previous view, empty history
    facts.back_history = true;
    const auto view2 = menu_entries_for(t.context(facts), "View");
    nav = find_submenu(view2, "Page navigation");
    EXPECT_TRUE(as_item(nav->children[2])->enabled);

    const auto* display = find_submenu(view, "Page display");
    EXPECT_EQ(as_item(display->children[0])->check, CheckState::Unchecked);
    EXPECT_EQ(as_item(display->children[1])->check, CheckState::Checked);
    const auto* theme = find_submenu(view, "Display theme");
    EXPECT_EQ(as_item(theme->children[2])->check, CheckState::Checked);
    EXPECT_EQ(as_item(theme->children[0])->check, CheckState::Unchecked);
    const auto* panels = find_submenu(view, "Side panels");
    EXPECT_EQ(as_item(panels->children[0])->check, CheckState::Checked);
    EXPECT_EQ(as_item(panels->children[1])->check, CheckState::Unchecked);
    auto comments = menu_entries_for(t.context(facts), "Comments");
    EXPECT_EQ(find_item(comments, "Label of comment.list")->check, CheckState::Checked);
}

TEST(MenuModel, SeparatorsShortcutsAndEnabledSubmenus) {
    std::vector<MenuEntry> raw{MenuEntry{MenuSeparator{}},
                               MenuEntry{MenuItem{"a", {}, {}, CommandAction{"a"}}},
                               MenuEntry{MenuSeparator{}},
                               MenuEntry{MenuSeparator{}},
                               MenuEntry{MenuItem{"b", {}, {}, CommandAction{"b"}}},
                               MenuEntry{MenuSeparator{}}};
    EXPECT_EQ(labels(tidy_menu_separators(raw)), (std::vector<std::string>{"a", "-", "b"}));

    FakeTable t;
    auto file = menu_entries_for(t.context(), "File");
    EXPECT_EQ(find_item(file, "Label of file.save_as")->shortcut, "Ctrl+Shift+S");
    auto view = menu_entries_for(t.context(), "View");
    EXPECT_EQ(find_item(view, "Label of view.read_mode")->shortcut, "Ctrl+H");
    auto edit = menu_entries_for(t.context(), "Edit");
    EXPECT_FALSE(find_item(edit, "Undo")->enabled);

    // A submenu whose entries are all disabled is disabled; one enabled entry keeps it on.
    for (auto id : {"edit.edit_text", "edit.text", "edit.image"}) t.rows[id].enabled = false;
    const auto off = menu_entries_for(t.context(), "Edit");
    EXPECT_FALSE(find_submenu(off, "Edit a PDF")->enabled);
    t.rows["edit.image"].enabled = true;
    const auto on = menu_entries_for(t.context(), "Edit");
    EXPECT_TRUE(find_submenu(on, "Edit a PDF")->enabled);
    EXPECT_TRUE(menu_entries_for(t.context(), "Nope").empty());
}

TEST(MenuModel, TitlesAndRowsOutsideTheMenus) {
    FakeTable t;
    EXPECT_TRUE(commands_outside_menus(t.order).empty());
    EXPECT_EQ(top_menu_title(std::string_view("Pages")), "Document");
    EXPECT_EQ(top_menu_title(std::string_view("Forms")), "Forms");
    EXPECT_EQ(top_menu_title(std::nullopt), "Tools");
    EXPECT_EQ(top_menu_title(std::string_view("Other")), "Tools");
    EXPECT_EQ(menu_title_for_command("page.combine", t.order), "File");
    EXPECT_EQ(menu_title_for_command("a11y.tags", t.order), "Tools");
    EXPECT_EQ(menu_title_for_command("view.theme", t.order), std::nullopt);
    EXPECT_EQ(menu_title_for_command("file.clear_recent", t.order), std::nullopt);
    EXPECT_EQ(menu_title_for_command("no.such", t.order), std::nullopt);

    t.add("page.new_thing", "Pages", true);
    const auto outside = commands_outside_menus(t.order);
    ASSERT_EQ(outside.size(), 1U);
    EXPECT_EQ(menu_title_for_command("page.new_thing", t.order), "Document");
    auto doc = menu_entries_for(t.context(), "Document");
    EXPECT_EQ(labels(doc).back(), "Label of page.new_thing");
    EXPECT_EQ(labels(doc)[labels(doc).size() - 2], "-");

    auto more = more_menu_entries(t.context(), 4);
    EXPECT_EQ(labels(more),
              (std::vector<std::string>{"Comments >", "Forms >", "Tools >", "Help >"}));
    EXPECT_TRUE(more_menu_entries(t.context(), 8).empty());

    EXPECT_EQ(menu_action_text(ViewMenuAction{23}), "kv.menu.hand.Licences");
    EXPECT_EQ(app_view_action(3)->panel, desktop_ui::SidePanel::Fields);
    EXPECT_EQ(app_view_action(18)->kind, desktop_ui::ViewActionKind::RotateCcw);
    EXPECT_FALSE(app_view_action(21));
    EXPECT_EQ(menu_action_text(OpenRecentAction{"/a b"}), "kv.menu.recent:/a b");
    EXPECT_EQ(menu_action_text(ClearRecentAction{}), "file.clear_recent");
}

TEST(MenuModel, CompactMenusListTableRowsOfTheirMenu) {
    FakeTable t;
    t.order = {{"file.open", "File"},
               {"page.rotate", "Pages"},
               {"file.save", "File"},
               {"edit.undo", "Edit"},
               {"x.none", std::nullopt}};
    t.rows["x.none"] = CommandInfo{"X", std::nullopt, true};
    auto file = menu_command_entries(t.context(), "File");
    EXPECT_EQ(labels(file), (std::vector<std::string>{"Label of file.open", "Label of file.save"}));
    EXPECT_EQ(labels(menu_command_entries(t.context(), "Pages")),
              std::vector<std::string>{"Label of page.rotate"});
}

}  // namespace
}  // namespace desktop_ui::menus
