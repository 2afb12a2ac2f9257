#pragma once
// The menus of the main window as data: the eight fixed top-level tables
// (File, Edit, View, Document, Comments, Forms, Tools, Help) and the menu
// models built from them every frame a menu is shown, with translated
// labels, shortcut texts, enabled states and check marks. The same tables
// answer which top-level menu lists a command.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "desktop-ui/app/ui_enums.h"
#include "desktop-ui/menus/shortcut_label.h"

namespace desktop_ui {
class Translator;
}

namespace desktop_ui::menus {

// One entry of a static menu table.
struct MenuNode {
    enum class Kind : std::uint8_t { Command, Separator, Submenu, View };
    Kind kind = Kind::Separator;
    std::string_view text;  // command id, or the English submenu label
    std::uint8_t view = 0;  // view action of a View node
    std::span<const MenuNode> children;
};

struct TopMenu {
    std::string_view title;
    std::span<const MenuNode> entries;
};

// The eight top-level tables in menu-bar order.
const std::array<TopMenu, 8>& top_menus();
inline constexpr size_t kTopMenuCount = 8;

// View actions of the View and Help menus: 0-10 choose a side panel, 11-20
// zoom, fit, rotate and history, 22 appearance settings, 23 open-source
// licences.
using ViewNumber = std::uint8_t;
inline constexpr ViewNumber kAppearanceSettings = 22;
inline constexpr ViewNumber kOpenSourceLicences = 23;

// English label of a view action ("" for an unknown one) and its shortcut.
std::string_view view_action_label(ViewNumber action);
std::optional<ShortcutKeys> view_action_shortcut(ViewNumber action);

// The application's view action for a view number; none for numbers that
// name no action.
std::optional<desktop_ui::ViewAction> app_view_action(ViewNumber number);

// What a chosen entry does.
struct CommandAction {
    std::string id;
    bool operator==(const CommandAction&) const = default;
};
struct ViewMenuAction {
    ViewNumber action = 0;
    bool operator==(const ViewMenuAction&) const = default;
};
struct OpenRecentAction {
    std::string path;
    bool operator==(const OpenRecentAction&) const = default;
};
struct ClearRecentAction {
    bool operator==(const ClearRecentAction&) const = default;
};
using MenuAction = std::variant<CommandAction, ViewMenuAction, OpenRecentAction, ClearRecentAction>;

// The text that stands for an action in the navigation's records: the
// command id, "kv.menu.hand." + number, "kv.menu.recent:" + path, or
// "file.clear_recent".
std::string menu_action_text(const MenuAction& action);

enum class CheckState : std::uint8_t { Unchecked = 0, Checked = 1, None = 2 };

struct MenuEntry;
struct MenuSeparator {};
struct MenuItem {
    std::string label;                    // translated
    std::optional<std::string> shortcut;  // shown text
    std::optional<std::string> detail;    // hover text (a recent file's full path)
    MenuAction action;
    bool enabled = true;
    CheckState check = CheckState::None;
};
struct MenuSubmenu {
    std::string label;  // translated
    std::vector<MenuEntry> children;
    bool enabled = true;
};
struct MenuEntry {
    std::variant<MenuSeparator, MenuItem, MenuSubmenu> value;
};

bool is_separator(const MenuEntry& e);
const MenuItem* as_item(const MenuEntry& e);
const MenuSubmenu* as_submenu(const MenuEntry& e);
// An enabled item, or an enabled submenu.
bool is_enabled_entry(const MenuEntry& e);

// What the models need to know of one command of the table, this frame.
struct CommandInfo {
    std::string english_label;  // menu label (undo and redo carry their newest entry)
    std::optional<ShortcutKeys> shortcut;
    bool enabled = false;
};
using CommandLookup = std::function<std::optional<CommandInfo>(std::string_view id)>;

struct RecentEntry {
    std::string name;
    std::string path;
};

// Application facts the models read.
struct MenuFacts {
    bool document_active = false;
    bool two_up = false;       // the active view shows two pages side by side
    bool continuous = false;   // the active view scrolls continuously
    bool cover_apart = false;  // the active view shows the cover page apart
    bool back_history = false;
    bool forward_history = false;
    std::optional<std::uint8_t> side_panel;
    std::uint8_t theme = 0;  // 0 System, 1 Light, 2 Dark
    std::vector<RecentEntry> recent;
    ShortcutStyle shortcut_style = ShortcutStyle::Plain;
};

struct MenuContext {
    const Translator* tr = nullptr;
    CommandLookup command;
    MenuFacts facts;
    // Every command id of the table with its menu name, in table order (for
    // the rows that no table lists).
    std::vector<std::pair<std::string, std::optional<std::string>>> table;
};

std::optional<MenuEntry> menu_item_for_command(const MenuContext& ctx, std::string_view id);
std::vector<MenuEntry> build_menu_items(const MenuContext& ctx, std::span<const MenuNode> table);
std::vector<MenuEntry> tidy_menu_separators(std::vector<MenuEntry> items);

// "Pages" and "Document" give "Document"; File, Edit, View, Help, Forms and
// Comments give themselves; anything else, and no name, "Tools".
std::string_view top_menu_title(std::optional<std::string_view> menu_name);

// Whether a node, or any node below it, is the command's entry.
bool menu_node_contains(const MenuNode& node, std::string_view id);

// The title of the first top-level menu listing the id; else the command
// table's own menu mapped through top_menu_title; none for "view.theme",
// "file.clear_recent" and ids outside the table.
std::optional<std::string_view> menu_title_for_command(
    std::string_view id,
    const std::vector<std::pair<std::string, std::optional<std::string>>>& table);

std::vector<std::string_view> collect_menu_command_ids();

// The table rows (id, menu name) that no menu lists, except the two that
// are offered otherwise.
std::vector<std::pair<std::string, std::optional<std::string>>> commands_outside_menus(
    const std::vector<std::pair<std::string, std::optional<std::string>>>& table);

// The model of the top-level menu with this English title (empty for any
// other title), with the unlisted commands that map to it appended.
std::vector<MenuEntry> menu_entries_for(const MenuContext& ctx, std::string_view title);

// The "More" menu: one submenu per top-level menu from `first_hidden` on.
std::vector<MenuEntry> more_menu_entries(const MenuContext& ctx, size_t first_hidden);

// The command-table rows whose menu name is `menu`, in table order, as
// plain entries (the compact main menu's File, Edit, Pages and Help).
std::vector<MenuEntry> menu_command_entries(const MenuContext& ctx, std::string_view menu);

}  // namespace desktop_ui::menus
