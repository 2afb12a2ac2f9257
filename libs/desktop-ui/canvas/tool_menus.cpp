#include "desktop-ui/canvas/tool_menus.h"

#include <algorithm>
#include <array>

namespace desktop_ui {
namespace {

struct Tool {
    std::string_view label, command, icon;
};

constexpr std::array<Tool, 19> kCommentTools = {{
    {"Add a sticky note", "comment.note", "message-square-plus"},
    {"Add a text box", "comment.freetext", "type"},
    {"Highlight", "comment.highlight", "highlighter"},
    {"Underline", "comment.underline", "underline"},
    {"Strikethrough", "comment.strikeout", "strikethrough"},
    {"Squiggly underline", "comment.squiggly", "spline"},
    {"Draw", "comment.ink", "pencil"},
    {"Line", "comment.line", "minus"},
    {"Arrow", "comment.arrow", "move-right"},
    {"Rectangle", "comment.square", "square"},
    {"Oval", "comment.circle", "circle"},
    {"Polygon", "comment.polygon", "pentagon"},
    {"Connected lines", "comment.polyline", "spline"},
    {"Cloud", "comment.cloud", "cloud"},
    {"Add a callout", "comment.callout", "message-square-quote"},
    {"Insert text", "comment.caret", "text-cursor-input"},
    {"Replace text", "comment.replace", "replace"},
    {"Attach file", "comment.attach", "paperclip"},
    {"Eraser", "comment.eraser", "eraser"},
}};

constexpr std::array<Tool, 6> kFillSignTools = {{
    {"Add text", "sign.fill.text", "type"},
    {"Checkmark", "sign.fill.check", "check"},
    {"Cross", "sign.fill.cross", "x"},
    {"Dot", "sign.fill.dot", "circle-dot"},
    {"Line", "sign.fill.line", "minus"},
    {"Date", "sign.fill.date", "clock-3"},
}};

constexpr std::array<std::uint8_t, 4> kNotes = {0, 1, 14, 17};
constexpr std::array<std::uint8_t, 6> kMarkup = {2, 3, 4, 5, 15, 16};
// Connected lines come before polygon.
constexpr std::array<std::uint8_t, 9> kDrawing = {6, 7, 8, 9, 10, 12, 11, 13, 18};

}  // namespace

std::vector<ToolMenuRow> comment_tool_rows(std::uint8_t group, bool comment_tool_active,
                                           std::uint8_t kind) {
    std::vector<ToolMenuRow> rows;
    auto add = [&](auto const& kinds) {
        for (std::uint8_t k : kinds) {
            const Tool& t = kCommentTools[k];
            rows.push_back({t.label, t.command, t.icon, comment_tool_active && k == kind});
        }
    };
    if (group == 0) add(kNotes);
    if (group == 1) add(kMarkup);
    if (group == 2) add(kDrawing);
    return rows;
}

std::vector<ToolMenuRow> fill_sign_tool_rows(std::uint8_t current_item) {
    std::vector<ToolMenuRow> rows;
    for (std::uint8_t i = 0; i < kFillSignTools.size(); ++i) {
        const Tool& t = kFillSignTools[i];
        rows.push_back({t.label, t.command, t.icon, i == current_item});
    }
    return rows;
}

float tool_row_label_width(float row_width, bool active) {
    return std::max(0.0f, row_width - kToolRowLabelLeft - (active ? 28.0f : 8.0f));
}

tl::expected<PanelKind, std::string> parse_panel_kind(std::string_view text) {
    if (text == "canvas") return PanelKind::Canvas;
    if (text == "tools") return PanelKind::Tools;
    if (text == "inspector") return PanelKind::Inspector;
    return tl::unexpected("Unknown panel: " + std::string(text));
}

std::string_view panel_identifier(PanelKind kind) {
    switch (kind) {
        case PanelKind::Canvas:
            return "canvas";
        case PanelKind::Tools:
            return "tools";
        case PanelKind::Inspector:
            return "inspector";
    }
    return "canvas";
}

std::string_view panel_title_english(PanelKind kind) {
    switch (kind) {
        case PanelKind::Canvas:
            return "Document";
        case PanelKind::Tools:
            return "Tools";
        case PanelKind::Inspector:
            return "Inspector";
    }
    return "Document";
}

}  // namespace desktop_ui
