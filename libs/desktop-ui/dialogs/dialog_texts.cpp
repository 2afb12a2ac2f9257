#include "desktop-ui/dialogs/dialog_texts.h"

#include <chrono>

#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/translate.h"

namespace desktop_ui::dialogs {
namespace {

constexpr std::uint64_t kMinute = 60;
constexpr std::uint64_t kHour = 3600;
constexpr std::string_view kEllipsis = "\u2026";
constexpr std::string_view kMinus = "\u2212";

std::string label_of(const Translator& t, std::string_view key, bool command, bool shift,
                     bool ctrl = false) {
    return menus::shortcut_label(t, CommandShortcut{key, command, shift, ctrl});
}

}  // namespace

std::uint64_t unix_seconds_now() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

std::string recovery_age_text(std::uint64_t now, std::uint64_t saved_at, bool encrypted) {
    const std::uint64_t age = saved_at > now ? 0 : now - saved_at;
    std::string text;
    if (age < kMinute) {
        text = std::string(tr("just now"));
    } else if (age < kHour) {
        text = fill_placeholders(tr("{n} min ago"), {{"n", std::to_string(age / kMinute)}});
    } else {
        text = fill_placeholders(tr("{n} h ago"), {{"n", std::to_string(age / kHour)}});
    }
    if (encrypted) text += tr(" \u00B7 password-protected");
    return text;
}

std::string without_trailing_ellipses(std::string_view label) {
    while (label.size() >= kEllipsis.size() &&
           label.substr(label.size() - kEllipsis.size()) == kEllipsis)
        label.remove_suffix(kEllipsis.size());
    return std::string(label);
}

std::vector<ShortcutListRow> shortcut_list_rows() {
    const Translator t = Translator::current();
    std::vector<ShortcutListRow> rows;
    for (const auto& spec : command_table()) {
        if (!spec.shortcut) continue;
        rows.push_back({menus::shortcut_label(t, *spec.shortcut),
                        without_trailing_ellipses(t.tr(spec.label))});
    }
    const auto pair = [&](std::string a, std::string b) { return a + " / " + b; };
    const std::string modifier(t.tr_ctx("key", "Ctrl"));
    const auto add = [&](std::string keys, std::string_view description) {
        rows.push_back({std::move(keys), std::string(t.tr(description))});
    };
    add(pair(label_of(t, "G", true, false), label_of(t, "G", true, true)), "Next / previous match");
    add(label_of(t, "C", true, false), "Copy selected text");
    add(std::string(t.tr("Double-click")), "Select a word");
    add(std::string(t.tr_ctx("key", "Esc")), "Clear selection / close find");
    add(label_of(t, "1", true, false), "Actual size");
    add(label_of(t, "0", true, false), "Zoom to page level");
    add(label_of(t, "2", true, false), "Fit to width");
    rows.push_back({pair(label_of(t, "+", true, false), label_of(t, kMinus, true, false)),
                    fill_placeholders(t.tr("Zoom in / out (also pinch or {key}-scroll)"),
                                      {{"key", modifier}})});
    add(pair(label_of(t, "+", true, true), label_of(t, kMinus, true, true)), "Rotate view");
    add(std::string(t.tr_ctx("key", "Home")) + " / " + std::string(t.tr_ctx("key", "End")),
        "First / last page");
    add("\u2190 / \u2192, " +
            pair(label_of(t, "\u2190", true, false), label_of(t, "\u2192", true, false)),
        "Previous / next page");
    add(std::string(t.tr("V")), "Select (V)");
    add(std::string(t.tr("H / Space (hold)")), "Hand (H)");
    add(std::string(t.tr_ctx("key", "Delete")), "Delete selected pages (Organize)");
    add(label_of(t, "A", true, false), "Select all pages (Organize)");
    return rows;
}

}  // namespace desktop_ui::dialogs
