#include "ui-imgui/canvas/tool_menus.h"

#include <imgui.h>

#include <string>

#include "desktop-ui/canvas/tool_menus.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui {
namespace {

using desktop_ui::ToolMenuRow;

// One row; true when chosen.
bool tool_row(const ToolMenuRow& row, look::Rgba icon_colour, look::Rgba check_colour) {
    const std::string label(desktop_ui::tr(row.label));
    ImGui::PushID(row.command.data(), row.command.data() + row.command.size());
    const ImVec2 min = ImGui::GetCursorScreenPos();
    const ImVec2 size{desktop_ui::kToolRowWidth, desktop_ui::kToolRowHeight};
    const bool clicked = ImGui::InvisibleButton("row", size);
    const ImGuiID id = ImGui::GetID("row");
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 max{min.x + size.x, min.y + size.y};
    ImDrawList* list = ImGui::GetWindowDrawList();

    const look::ButtonAnim anim = look::chrome_button_anim(id, hovered, ImGui::IsItemActive());
    const ImVec4 hover = ImGui::GetStyleColorVec4(ImGuiCol_HeaderHovered);
    const float alpha = hover.w * (0.6f * anim.hover + 0.4f * anim.down);
    if (alpha > 0) {
        list->AddRectFilled(min, max,
                            ImGui::ColorConvertFloat4ToU32({hover.x, hover.y, hover.z, alpha}),
                            ImGui::GetStyle().FrameRounding);
    }
    const ImVec2 icon_min{min.x + 8, min.y + 6};
    look::icon_image(list, icon_min, {icon_min.x + 16, icon_min.y + 16}, row.icon, 16, icon_colour,
                     false);
    look::TextStyle style;
    style.size = 13;
    look::elide_to_width(list, min.x + desktop_ui::kToolRowLabelLeft, min.y + size.y / 2, label,
                         style, look::to_toolkit_colour(icon_colour),
                         desktop_ui::tool_row_label_width(size.x, row.active));
    if (row.active) {
        const ImVec2 check_min{max.x - 24, min.y + 7};
        look::icon_image(list, check_min, {check_min.x + 14, check_min.y + 14}, "check", 14,
                         check_colour, false);
    }
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    look::WidgetRecord record;
    record.role = "MenuItem";
    record.label = label;
    record.min = min;
    record.max = max;
    record.selected = row.active;
    look::record_widget(id, std::move(record));
    ImGui::PopID();
    return clicked;
}

std::optional<std::string_view> rows_menu(const std::vector<ToolMenuRow>& rows,
                                          look::Rgba icon_colour, look::Rgba check_colour) {
    std::optional<std::string_view> chosen;
    for (const auto& row : rows) {
        if (tool_row(row, icon_colour, check_colour)) chosen = row.command;
    }
    return chosen;
}

}  // namespace

std::optional<std::string_view> comment_tools_menu(std::uint8_t group, bool comment_tool_active,
                                                   std::uint8_t comment_kind,
                                                   look::Rgba icon_colour,
                                                   look::Rgba check_colour) {
    return rows_menu(desktop_ui::comment_tool_rows(group, comment_tool_active, comment_kind),
                     icon_colour, check_colour);
}

std::optional<std::string_view> fill_sign_tools_menu(std::uint8_t current_item,
                                                     look::Rgba icon_colour,
                                                     look::Rgba check_colour) {
    return rows_menu(desktop_ui::fill_sign_tool_rows(current_item), icon_colour, check_colour);
}

}  // namespace ui_imgui
