#include "desktop-ui/menus/command_menus.h"

#include "desktop-ui/operation_label.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::menus {

std::string english_menu_label(const CommandSpec& spec, const CommandFacts& facts) {
    if (spec.id == "edit.undo" && facts.document && facts.newest_undo)
        return "Undo " + *facts.newest_undo;
    if (spec.id == "edit.redo" && facts.document && facts.newest_redo)
        return "Redo " + *facts.newest_redo;
    return std::string(spec.label);
}

bool command_enabled(const CommandSpec& spec, const CommandFacts& facts) {
    EnableContext ctx;
    ctx.document = facts.document ? &*facts.document : nullptr;
    ctx.two_page_layout = facts.two_page_layout;
    ctx.combine_page_current = facts.combine_page_current;
    ctx.combine_can_undo = facts.combine_can_undo;
    ctx.combine_can_redo = facts.combine_can_redo;
    return is_enabled(spec, ctx);
}

std::vector<std::pair<std::string, std::optional<std::string>>> command_rows() {
    std::vector<std::pair<std::string, std::optional<std::string>>> rows;
    for (const auto& spec : command_table()) {
        rows.emplace_back(
            std::string(spec.id),
            spec.group ? std::optional<std::string>(std::string(*spec.group)) : std::nullopt);
    }
    return rows;
}

CommandLookup command_lookup(CommandFacts facts) {
    return [facts = std::move(facts)](std::string_view id) -> std::optional<CommandInfo> {
        const auto* spec = find_command(id);
        if (spec == nullptr) return std::nullopt;
        return CommandInfo{english_menu_label(*spec, facts), spec->shortcut,
                           command_enabled(*spec, facts)};
    };
}

std::vector<search::PaletteCommand> palette_commands(const Translator& tr,
                                                     const CommandFacts& facts,
                                                     bool menu_bar_visible) {
    const auto rows = command_rows();
    std::vector<search::PaletteCommand> out;
    for (const auto& spec : command_table()) {
        search::PaletteCommand c;
        c.id = std::string(spec.id);
        c.english_label = english_menu_label(spec, facts);
        c.label = translate_operation_label(tr, c.english_label);
        if (spec.shortcut) {
            c.detail = shortcut_label(tr, *spec.shortcut);
        } else {
            std::optional<std::string_view> where;
            if (menu_bar_visible) {
                where = menu_title_for_command(spec.id, rows);
            } else if (spec.group) {
                where = *spec.group;
            }
            c.detail = std::string(tr.tr(where.value_or("Command")));
        }
        c.icon = std::string(spec.icon);
        c.enabled = command_enabled(spec, facts);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<search::SearchCommand> search_commands(const Translator& tr,
                                                   const CommandFacts& facts) {
    const auto rows = command_rows();
    std::vector<search::SearchCommand> out;
    for (const auto& spec : command_table()) {
        search::SearchCommand c;
        c.id = std::string(spec.id);
        c.label = english_menu_label(spec, facts);
        if (auto title = menu_title_for_command(spec.id, rows)) c.menu_title = std::string(*title);
        if (spec.group) c.table_menu = std::string(*spec.group);
        if (spec.shortcut) c.shortcut = shortcut_label(tr, *spec.shortcut);
        c.enabled = command_enabled(spec, facts);
        out.push_back(std::move(c));
    }
    return out;
}

}  // namespace desktop_ui::menus
