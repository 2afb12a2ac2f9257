#pragma once
// The comment tools by command id, their toolbar groups, and moving between
// tab positions (the document tabs, then the combine-files page when open).

#include <cstdint>
#include <optional>
#include <string_view>

namespace desktop_ui {

inline constexpr std::uint8_t kNoCommentTool = 255;
inline constexpr std::uint8_t kCommentToolCount = 19;

// The comment tool kind of a command id, or kNoCommentTool.
std::uint8_t comment_tool_for_id(std::string_view id);
std::string_view comment_tool_id(std::uint8_t kind);
// The toolbar group of a tool: comment_tool_group (panels/toolbar_quick_tools.h).

struct TabPosition {
    std::optional<std::size_t> active_tab;  // a document tab
    bool combine_open = false;
    bool combine_current = false;
    friend bool operator==(const TabPosition&, const TabPosition&) = default;
};

// The next (or previous) position; unchanged when there is none.
TabPosition cycle_tab(const TabPosition& now, std::size_t tab_count, bool forward);

}  // namespace desktop_ui
