#pragma once
// The quick tools bar floating over the page canvas: select, hand, the three
// comment tool groups and Fill & Sign, what each button shows, what a click
// on it runs, the group menus and the Fill & Sign text size.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace desktop_ui {

// The active tool byte values the bar knows.
inline constexpr std::uint8_t kToolSelect = 0;
inline constexpr std::uint8_t kToolHand = 1;
inline constexpr std::uint8_t kToolComment = 2;
inline constexpr std::uint8_t kToolFillSign = 6;

inline constexpr double kMinFillTextSize = 4;
inline constexpr double kMaxFillTextSize = 300;

struct CommentToolSpec {
    std::string_view icon;
    std::string_view label;  // also the hover text
    std::string_view command;
    std::uint8_t group = 0;
};

// The 19 comment tools by kind number.
std::span<const CommentToolSpec> comment_tools();
// A kind's group; kinds outside the table count as group 0.
std::uint8_t comment_tool_group(std::uint8_t kind);
// The tools of a group in its menu's order.
std::span<const std::uint8_t> comment_group_members(std::uint8_t group);

struct FillSignToolSpec {
    std::string_view icon;
    std::string_view command;
    std::string_view label;  // menu row
};
std::span<const FillSignToolSpec> fill_sign_tools();
// The Fill & Sign menu's rows: text, cross, check, dot, line, date.
inline constexpr std::array<std::uint8_t, 6> kFillSignMenuOrder = {0, 2, 1, 3, 4, 5};

struct QuickButton {
    enum class Kind : std::uint8_t { Select, Hand, Group, FillSign };
    Kind kind = Kind::Select;
    std::uint8_t group = 0;  // Group only
    std::string_view icon;
    std::string_view hover;
    bool selected = false;
    bool has_menu = false;
};

// The six buttons for the active tool, its sub-tool and the group tools.
std::vector<QuickButton> quick_tool_buttons(std::uint8_t tool, std::uint8_t sub_tool,
                                            const std::array<std::uint8_t, 3>& group_tools);

// A click: the command to run, or whether the button's menu opens or closes.
struct QuickClick {
    std::optional<std::string_view> command;
    std::optional<std::uint8_t> set_tool;  // select and hand change the tool directly
    bool toggle_menu = false;
};
QuickClick quick_button_click(const QuickButton& button, bool primary,
                              const std::array<std::uint8_t, 3>& group_tools);

// Fill & Sign text and date show the text size field.
bool shows_fill_text_size(std::uint8_t tool, std::uint8_t sub_tool);
// A stored size is kept only when finite and within 4..300.
double loaded_fill_text_size(double stored);

// A selected comment is restyled along with its tool's style when the tool
// makes that kind of comment (a line also by the arrow tool).
bool restyles_selected_comment(std::uint8_t comment_kind, std::uint8_t active_tool_kind);

}  // namespace desktop_ui
