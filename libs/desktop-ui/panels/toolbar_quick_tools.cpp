#include "desktop-ui/panels/toolbar_quick_tools.h"

#include <cmath>

namespace desktop_ui {

namespace {

constexpr std::array<CommentToolSpec, 19> kCommentTools = {{
    {"message-square-plus", "Add a sticky note", "comment.note", 0},
    {"type", "Add a text box", "comment.freetext", 0},
    {"highlighter", "Highlight", "comment.highlight", 1},
    {"underline", "Underline", "comment.underline", 1},
    {"strikethrough", "Strikethrough", "comment.strikeout", 1},
    {"spline", "Squiggly underline", "comment.squiggly", 1},
    {"pencil", "Draw", "comment.ink", 2},
    {"minus", "Line", "comment.line", 2},
    {"move-right", "Arrow", "comment.arrow", 2},
    {"square", "Rectangle", "comment.square", 2},
    {"circle", "Oval", "comment.circle", 2},
    {"pentagon", "Polygon", "comment.polygon", 2},
    {"spline", "Connected lines", "comment.polyline", 2},
    {"cloud", "Cloud", "comment.cloud", 2},
    {"message-square-quote", "Add a callout", "comment.callout", 0},
    {"text-cursor-input", "Insert text", "comment.caret", 1},
    {"replace", "Replace text", "comment.replace", 1},
    {"paperclip", "Attach file", "comment.attach", 0},
    {"eraser", "Eraser", "comment.eraser", 2},
}};

constexpr std::array<std::uint8_t, 4> kGroup0 = {0, 1, 14, 17};
constexpr std::array<std::uint8_t, 6> kGroup1 = {2, 3, 4, 5, 15, 16};
constexpr std::array<std::uint8_t, 9> kGroup2 = {6, 7, 8, 9, 10, 12, 11, 13, 18};

constexpr std::array<FillSignToolSpec, 8> kFillSign = {{
    {"type", "sign.fill.text", "Add text"},
    {"check", "sign.fill.check", "Checkmark"},
    {"x", "sign.fill.cross", "Cross"},
    {"circle-dot", "sign.fill.dot", "Dot"},
    {"minus", "sign.fill.line", "Line"},
    {"clock-3", "sign.fill.date", "Date"},
    {"signature", "sign.fill.signature", "Signature"},
    {"signature", "sign.fill.initials", "Initials"},
}};

constexpr std::uint8_t kLineKind = 7;
constexpr std::uint8_t kArrowKind = 8;

const CommentToolSpec& tool_of(std::uint8_t kind) {
    return kind < kCommentTools.size() ? kCommentTools[kind] : kCommentTools[0];
}

}  // namespace

std::span<const CommentToolSpec> comment_tools() {
    return kCommentTools;
}

std::uint8_t comment_tool_group(std::uint8_t kind) {
    return kind < kCommentTools.size() ? kCommentTools[kind].group : 0;
}

std::span<const std::uint8_t> comment_group_members(std::uint8_t group) {
    switch (group) {
        case 1:
            return kGroup1;
        case 2:
            return kGroup2;
        default:
            return kGroup0;
    }
}

std::span<const FillSignToolSpec> fill_sign_tools() {
    return kFillSign;
}

std::vector<QuickButton> quick_tool_buttons(std::uint8_t tool, std::uint8_t sub_tool,
                                            const std::array<std::uint8_t, 3>& group_tools) {
    using K = QuickButton::Kind;
    std::vector<QuickButton> buttons;
    buttons.push_back({K::Select, 0, "mouse-pointer-2", "Select (V)", tool == kToolSelect, false});
    buttons.push_back({K::Hand, 0, "hand", "Hand (H)", tool == kToolHand, false});
    for (std::uint8_t g = 0; g < 3; ++g) {
        const CommentToolSpec& shown = tool_of(group_tools[g]);
        const bool selected = tool == kToolComment && comment_tool_group(sub_tool) == g;
        buttons.push_back({K::Group, g, shown.icon, shown.label, selected, true});
    }
    const bool fill = tool == kToolFillSign;
    const std::string_view icon =
        fill && sub_tool < kFillSign.size() ? kFillSign[sub_tool].icon : "pen-line";
    buttons.push_back({K::FillSign, 0, icon, "Fill & Sign", fill, true});
    return buttons;
}

QuickClick quick_button_click(const QuickButton& button, bool primary,
                              const std::array<std::uint8_t, 3>& group_tools) {
    QuickClick click;
    switch (button.kind) {
        case QuickButton::Kind::Select:
            if (primary) click.set_tool = kToolSelect;
            return click;
        case QuickButton::Kind::Hand:
            if (primary) click.set_tool = kToolHand;
            return click;
        default:
            break;
    }
    if (!primary || button.selected) {
        click.toggle_menu = true;
        return click;
    }
    click.command = button.kind == QuickButton::Kind::Group
                        ? tool_of(group_tools[button.group]).command
                        : kFillSign[0].command;
    return click;
}

bool shows_fill_text_size(std::uint8_t tool, std::uint8_t sub_tool) {
    return tool == kToolFillSign && (sub_tool == 0 || sub_tool == 5);
}

double loaded_fill_text_size(double stored) {
    if (std::isfinite(stored) && stored >= kMinFillTextSize && stored <= kMaxFillTextSize)
        return stored;
    return 10.0;
}

bool restyles_selected_comment(std::uint8_t comment_kind, std::uint8_t active_tool_kind) {
    if (comment_kind == active_tool_kind) return true;
    return comment_kind == kLineKind &&
           (active_tool_kind == kLineKind || active_tool_kind == kArrowKind);
}

}  // namespace desktop_ui
