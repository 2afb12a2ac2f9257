#include "desktop-ui/menus/shortcut_label.h"

#include "desktop-ui/translate.h"

namespace desktop_ui::menus {
namespace {

std::string compose(std::string_view key, const ShortcutKeys& keys, ShortcutStyle style,
                    std::string_view ctrl_name, std::string_view shift_name) {
    std::string out;
    if (style == ShortcutStyle::MacSymbols) {
        if (keys.ctrl) out += "\u2303";
        if (keys.shift) out += "\u21E7";
        if (keys.command) out += "\u2318";
        out += key;
        return out;
    }
    if (keys.command || keys.ctrl) {
        out += ctrl_name;
        out += '+';
    }
    if (keys.shift) {
        out += shift_name;
        out += '+';
    }
    out += key;
    return out;
}

}  // namespace

std::string shortcut_text(const ShortcutKeys& keys, ShortcutStyle style) {
    return compose(keys.key, keys, style, "Ctrl", "Shift");
}

std::string shortcut_label(const Translator& tr, const ShortcutKeys& keys, ShortcutStyle style) {
    return compose(tr.tr_key(keys.key), keys, style, tr.tr_key("Ctrl"), tr.tr_key("Shift"));
}

std::string shortcut_hint(const Translator& tr, std::string_view message, const ShortcutKeys* keys,
                          ShortcutStyle style) {
    const std::string label = keys != nullptr ? shortcut_label(tr, *keys, style) : std::string();
    return tr.fill_placeholders(message, {{"key", label}});
}

}  // namespace desktop_ui::menus
