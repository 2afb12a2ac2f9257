#include "ui-imgui/panels/all_tools_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "desktop-ui/panels/tool_catalogue_model.h"
#include "desktop-ui/panels/tool_panel.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/panels/panel_rows.h"
#include "ui-imgui/parts/tool_panel_view.h"

namespace ui_imgui::panels {
namespace {

using desktop_ui::ToolSpec;
using desktop_ui::ToolStatus;
using desktop_ui::tr;

// Row layout, in points.
constexpr float kRowHeight = 34;
constexpr float kIconBox = 20;
constexpr float kIconInset = 6;
constexpr float kIconTop = 7;
constexpr float kIconSize = 19;
constexpr float kTitleStart = 36;
constexpr float kTitleSize = 13.5f;
constexpr float kPlainTrailing = 8;
constexpr float kBadgeHeight = 16;
constexpr float kBadgeInset = 10;
constexpr float kBadgeRadius = 4;
constexpr float kBadgeTextSize = 9.5f;
constexpr float kPlannedSize = 10.5f;
constexpr float kRowRadius = 6;
constexpr float kLinkSize = 13;

look::Rgba opaque(std::uint32_t rgb) {
    return look::Rgba{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                      static_cast<std::uint8_t>(rgb), 255};
}

// One row; true when clicked (or activated from the keyboard).
bool tool_row(const ToolSpec& tool, const look::ThemePalette& palette, bool rtl) {
    const std::string label(tr(tool.label));
    const std::string row_id = "tool-row-" + std::string(tool.id);
    const RowHit row = clickable_row(row_id.c_str(), kRowHeight, label);
    if (row.rect.GetWidth() <= 0) return false;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    row_background(dl, row, palette, kRowRadius);
    const float press = std::clamp(row.press, 0.0f, 1.0f);
    const float left = row.rect.Min.x;
    const float right = row.rect.Max.x;
    const float top = row.rect.Min.y + press;

    const float icon_x = rtl ? right - kIconInset - kIconBox : left + kIconInset;
    look::icon_image(dl, ImVec2(icon_x, top + kIconTop),
                     ImVec2(icon_x + kIconBox, top + kIconTop + kIconBox), tool.icon, kIconSize,
                     opaque(tool.colour), rtl);

    // What sits at the row's far end decides how much room the title has.
    const look::TextStyle badge_style{look::kSemibold, kBadgeTextSize};
    const look::TextStyle planned_style{look::kMedium, kPlannedSize};
    std::string trailing_text;
    float trailing = kPlainTrailing;
    bool badge = false;
    if (!tool.note.empty()) {
        trailing_text = std::string(tr(tool.note));
        trailing = look::text_width(trailing_text, badge_style) + 26;
        badge = true;
    } else if (tool.status == ToolStatus::Planned && row.hovered) {
        trailing_text = desktop_ui::planned_label(tool);
        trailing = look::text_width(trailing_text, planned_style) + 18;
    }

    const look::TextStyle title_style{look::kProportional, kTitleSize};
    const float room = row.rect.GetWidth() - kTitleStart - trailing;
    const auto [shown, cut] = look::cut_to_row(label, room, look::measurer(title_style));
    const float title_w = look::text_width(shown, title_style, rtl);
    const float title_y = top + (kRowHeight - look::text_height(title_style)) * 0.5f;
    const float title_x = rtl ? right - kTitleStart - title_w : left + kTitleStart;
    look::draw_text(dl, ImVec2(title_x, title_y), shown, title_style,
                    look::to_toolkit_colour(palette.text), rtl);

    if (badge) {
        const float text_w = look::text_width(trailing_text, badge_style);
        const float pill_w = text_w + 10;
        const float pill_top = row.rect.Min.y + (kRowHeight - kBadgeHeight) * 0.5f;
        const float pill_x = rtl ? left + kBadgeInset : right - kBadgeInset - pill_w;
        dl->AddRectFilled(ImVec2(pill_x, pill_top),
                          ImVec2(pill_x + pill_w, pill_top + kBadgeHeight),
                          look::to_toolkit_colour(palette.accent_fill), kBadgeRadius);
        look::draw_text(dl,
                        ImVec2(pill_x + (pill_w - text_w) * 0.5f,
                               pill_top + (kBadgeHeight - look::text_height(badge_style)) * 0.5f),
                        trailing_text, badge_style, IM_COL32_WHITE);
    } else if (!trailing_text.empty()) {
        const float w = look::text_width(trailing_text, planned_style);
        const float x = rtl ? left + kBadgeInset : right - kBadgeInset - w;
        const float y = row.rect.Min.y + (kRowHeight - look::text_height(planned_style)) * 0.5f;
        look::draw_text(dl, ImVec2(x, y), trailing_text, planned_style,
                        look::to_toolkit_colour(palette.text_muted));
    }

    if (row.hovered) {
        const std::string hover = desktop_ui::tool_row_hover_text(tool, cut);
        look::delayed_tooltip(hover.c_str());
    }
    return row.clicked;
}

// The "View more"/"View less" link; true when clicked.
bool view_more_link(bool expanded, const look::ThemePalette& palette, bool rtl) {
    const std::string text = desktop_ui::all_tools_link(expanded);
    const look::TextStyle style{look::kMedium, kLinkSize};
    const float w = look::text_width(text, style);
    const float avail = ImGui::GetContentRegionAvail().x;
    if (rtl && avail > w) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + avail - w);
    const RowHit link = clickable_row("tools-view-more", look::text_height(style), text, "Link", w);
    if (link.rect.GetWidth() <= 0) return false;
    look::draw_text(ImGui::GetWindowDrawList(), link.rect.Min, text, style,
                    look::to_toolkit_colour(palette.accent));
    return link.clicked;
}

}  // namespace

void all_tools_list(desktop_ui::AppState& state, const look::ThemePalette& palette) {
    const bool rtl = look::interface_rtl();
    std::optional<std::string_view> chosen;
    for (const ToolSpec& tool : desktop_ui::all_tools_rows(state.tools_expanded)) {
        if (tool_row(tool, palette, rtl)) chosen = tool.id;
    }
    ImGui::Dummy(ImVec2(0, 4));
    if (view_more_link(state.tools_expanded, palette, rtl))
        state.tools_expanded = !state.tools_expanded;
    if (chosen) desktop_ui::open_catalogue_tool(state, *chosen);
}

void all_tools_panel(desktop_ui::AppState& state, const look::ThemePalette& palette) {
    parts::ToolPanelTheme theme = parts::tool_panel_theme(palette);
    if (state.left_panel.tool) {
        const ToolSpec* tool = desktop_ui::chosen_catalogue_tool(state);
        if (!tool) return;
        desktop_ui::ToolEntry entry;
        entry.id = std::string(tool->id);
        entry.title = std::string(tool->label);
        parts::tool_panel_content(state, theme, entry, {});
        return;
    }
    const parts::ToolHeaderClicks clicks = parts::tool_panel_header(theme, "All tools", false);
    if (clicks.close) state.settings.docking_left_open = false;
    ImGui::BeginChild("all-tools-list", ImVec2(0, 0), false);
    all_tools_list(state, palette);
    ImGui::EndChild();
}

}  // namespace ui_imgui::panels
