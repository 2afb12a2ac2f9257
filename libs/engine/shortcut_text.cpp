#include "engine/shortcut_text.h"

namespace kv::engine {

std::string shortcut_text(const Shortcut& shortcut, bool symbols) {
    std::string out;
    if (symbols) {
        if (shortcut.control) out += "\u2303";
        if (shortcut.shift) out += "\u21E7";
        if (shortcut.command) out += "\u2318";
        return out + shortcut.key;
    }
    if (shortcut.command || shortcut.control) out += "Ctrl+";
    if (shortcut.shift) out += "Shift+";
    return out + shortcut.key;
}

}  // namespace kv::engine
