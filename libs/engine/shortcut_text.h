#pragma once
// Keyboard shortcuts as menus show them, in words or in symbols.

#include <string>

namespace kv::engine {

struct Shortcut {
    std::string key;
    bool command = false;  // the platform's main modifier
    bool shift = false;
    bool control = false;
};

// Words: "Ctrl+Shift+S" (command and control both read as Ctrl, once).
// Symbols: ⌃, ⇧ and ⌘ for the set flags, then the key, with no separator.
std::string shortcut_text(const Shortcut& shortcut, bool symbols);

}  // namespace kv::engine
