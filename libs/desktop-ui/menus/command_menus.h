#pragma once
// The command table as the menus, the palette and the search read it: each
// row's menu label (undo and redo name their newest step), shortcut and
// enabled state for the current document.

#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/menus/menu_model.h"
#include "desktop-ui/search/palette.h"
#include "desktop-ui/search/universal_search.h"

namespace desktop_ui::menus {

struct CommandFacts {
    std::optional<DocumentFacts> document;  // the active document's, if any
    bool two_page_layout = false;
    bool combine_page_current = false;
    bool combine_can_undo = false;
    bool combine_can_redo = false;
    std::optional<std::string> newest_undo;  // English label of the newest undo step
    std::optional<std::string> newest_redo;
};

// The English menu label: "Undo {label}" / "Redo {label}" while there is a
// step, else the row's label.
std::string english_menu_label(const CommandSpec& spec, const CommandFacts& facts);
bool command_enabled(const CommandSpec& spec, const CommandFacts& facts);

// (id, menu name) of every row, in table order.
std::vector<std::pair<std::string, std::optional<std::string>>> command_rows();

CommandLookup command_lookup(CommandFacts facts);

// The palette's and the search's view of the commands.
std::vector<search::PaletteCommand> palette_commands(const Translator& tr,
                                                     const CommandFacts& facts,
                                                     bool menu_bar_visible);
std::vector<search::SearchCommand> search_commands(const Translator& tr, const CommandFacts& facts);

}  // namespace desktop_ui::menus
