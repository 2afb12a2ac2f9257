#include "desktop-ui/frame/key_names.h"

#include <array>
#include <utility>

namespace desktop_ui {
namespace {

// Alternative spellings and the name they stand for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kAliases = {{
    {"ArrowDown", "Down"},
    {"ArrowUp", "Up"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"Return", "Enter"},
    {"Esc", "Escape"},
    {"Del", "Delete"},
    {"Equal", "Equals"},
}};

constexpr std::array<std::string_view, 30> kNamed = {
    "Tab",      "Left",        "Right",        "Up",          "Down",      "PageUp",
    "PageDown", "Home",        "End",          "Insert",      "Delete",    "Backspace",
    "Space",    "Enter",       "Escape",       "KeypadEnter", "Minus",     "Equals",
    "Plus",     "Comma",       "Period",       "Slash",       "Backslash", "Semicolon",
    "Quote",    "OpenBracket", "CloseBracket", "Backtick",    "Menu",      "CapsLock",
};

}  // namespace

std::optional<std::string> canonical_key_name(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(name);
        return std::nullopt;
    }
    for (const auto& [alias, canonical] : kAliases) {
        if (alias == name) return std::string(canonical);
    }
    for (auto named : kNamed) {
        if (named == name) return std::string(name);
    }
    if (name.size() <= 3 && name[0] == 'F') {
        int n = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 24 && name[1] != '0') return std::string(name);
    }
    return std::nullopt;
}

}  // namespace desktop_ui
