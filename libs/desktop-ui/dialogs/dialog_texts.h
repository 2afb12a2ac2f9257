#pragma once
// Texts the dialogs build from data: the age of an autosaved snapshot and the
// rows of the keyboard shortcuts list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace desktop_ui::dialogs {

// Whole seconds since 1970 by the system clock; 0 before 1970.
std::uint64_t unix_seconds_now();

// "just now", "{n} min ago" or "{n} h ago" (translated, then filled), with
// the password-protected note appended for encrypted snapshots.
std::string recovery_age_text(std::uint64_t now, std::uint64_t saved_at, bool encrypted);

struct ShortcutListRow {
    std::string keys;
    std::string description;
    bool operator==(const ShortcutListRow&) const = default;
};

// The label with every trailing "…" removed.
std::string without_trailing_ellipses(std::string_view label);

// One row per command with a shortcut, in table order, then the fixed rows
// of gestures that are not commands.
std::vector<ShortcutListRow> shortcut_list_rows();

}  // namespace desktop_ui::dialogs
