#pragma once
// The text form of keyboard shortcuts ("Ctrl+Shift+S"; the symbol form on
// macOS) shown at the right edge of menu entries, in the palette, the search
// results and the hover texts of buttons.

#include <string>
#include <string_view>

#include "desktop-ui/commands/command_table.h"

namespace desktop_ui {
class Translator;
}

namespace desktop_ui::menus {

// A key by its English name and the modifiers: `command` is the platform's
// primary modifier (Ctrl here), `ctrl` the Control key itself.
using ShortcutKeys = desktop_ui::CommandShortcut;

enum class ShortcutStyle : bool { Plain, MacSymbols };

// Untranslated: "Ctrl" once for command or ctrl, "Shift", then the key,
// joined with "+"; or the macOS symbols followed by the key.
std::string shortcut_text(const ShortcutKeys& keys, ShortcutStyle style);

// As shortcut_text, with the key and modifier names translated (context "key").
std::string shortcut_label(const Translator& tr, const ShortcutKeys& keys,
                           ShortcutStyle style = ShortcutStyle::Plain);

// `message` (already translated) with "{key}" replaced by the shortcut's
// label, or by nothing when there is no shortcut.
std::string shortcut_hint(const Translator& tr, std::string_view message, const ShortcutKeys* keys,
                          ShortcutStyle style = ShortcutStyle::Plain);

}  // namespace desktop_ui::menus
