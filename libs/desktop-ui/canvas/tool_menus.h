#pragma once
// The toolbar's comment and fill-and-sign tool menus as rows (label, command,
// icon, whether it is the active tool), and the kinds of panel of the
// document window with their identifiers and titles.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace desktop_ui {

struct ToolMenuRow {
    std::string_view label;  // English; translated when drawn
    std::string_view command;
    std::string_view icon;
    bool active = false;
};

// Row geometry of both menus, in interface points.
inline constexpr float kToolRowWidth = 180.0f;
inline constexpr float kToolRowHeight = 28.0f;
inline constexpr float kToolRowLabelLeft = 34.0f;

// The rows of comment menu 0 (notes), 1 (text markup) or 2 (drawing); the
// active row is the comment tool kind in use, when the comment tool is.
std::vector<ToolMenuRow> comment_tool_rows(std::uint8_t group, bool comment_tool_active,
                                           std::uint8_t comment_kind);
// The six fill-and-sign rows; the current item kind is checked.
std::vector<ToolMenuRow> fill_sign_tool_rows(std::uint8_t current_item);
// Width left for a row's label: the active row makes room for its check mark.
float tool_row_label_width(float row_width, bool active);

enum class PanelKind : std::uint8_t { Canvas = 0, Tools = 1, Inspector = 2 };
tl::expected<PanelKind, std::string> parse_panel_kind(std::string_view text);
std::string_view panel_identifier(PanelKind kind);
// English; the caller translates it.
std::string_view panel_title_english(PanelKind kind);

}  // namespace desktop_ui
