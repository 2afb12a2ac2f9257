#include "desktop-ui/commands/comment_tools.h"

#include <array>

namespace desktop_ui {
namespace {

constexpr std::array<std::string_view, kCommentToolCount> kIds = {
    "comment.note",      "comment.freetext", "comment.highlight", "comment.underline",
    "comment.strikeout", "comment.squiggly", "comment.ink",       "comment.line",
    "comment.arrow",     "comment.square",   "comment.circle",    "comment.polygon",
    "comment.polyline",  "comment.cloud",    "comment.callout",   "comment.caret",
    "comment.replace",   "comment.attach",   "comment.eraser",
};

}  // namespace

std::uint8_t comment_tool_for_id(std::string_view id) {
    for (std::uint8_t i = 0; i < kIds.size(); ++i) {
        if (kIds[i] == id) return i;
    }
    return kNoCommentTool;
}

std::string_view comment_tool_id(std::uint8_t kind) {
    return kind < kIds.size() ? kIds[kind] : std::string_view{};
}

TabPosition cycle_tab(const TabPosition& now, std::size_t n, bool forward) {
    const std::size_t positions = n + (now.combine_open ? 1 : 0);
    if (positions == 0) return now;
    std::optional<std::size_t> current;
    if (now.active_tab) {
        current = now.active_tab;
    } else if (now.combine_open && now.combine_current) {
        current = n;
    }
    if (current && *current >= positions) current.reset();
    std::size_t next;
    if (current) {
        next =
            forward ? (*current + 1) % positions : (*current == 0 ? positions - 1 : *current - 1);
    } else {
        next = forward ? 0 : positions - 1;
    }
    TabPosition out = now;
    if (next < n) {
        out.active_tab = next;
    } else {
        out.active_tab.reset();
        out.combine_open = true;
        out.combine_current = true;
    }
    return out;
}

}  // namespace desktop_ui
