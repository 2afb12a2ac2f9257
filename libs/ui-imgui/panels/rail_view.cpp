#include "ui-imgui/panels/rail_view.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <cstdio>
#include <string>

#include "desktop-ui/menus/shortcut_label.h"
#include "desktop-ui/panels/toolbar_model.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/view/view_zoom.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/panel_rows.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::tr;

std::string text_of(std::string_view english) {
    return std::string(tr(english));
}

// The hover text with the shortcut's label, key names translated.
std::string with_key(std::string_view english, std::string_view key, bool shift) {
    const desktop_ui::CommandShortcut keys{key, true, shift, false};
    const auto translator = desktop_ui::Translator::current();
    return desktop_ui::menus::shortcut_hint(translator, translator.tr(english), &keys);
}

bool toolbar_button(const char* icon, float size, const std::string& hover, const char* id) {
    ImGui::PushID(id);
    const bool clicked = look::icon_button(icon, size, false, hover.c_str());
    ImGui::PopID();
    return clicked;
}

void centred(float width) {
    const float avail = ImGui::GetContentRegionAvail().x;
    if (avail > width) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (avail - width) * 0.5f);
}

}  // namespace

RailOutcome document_toolbar(desktop_ui::DocView& view, const RailInputs& inputs,
                             std::uint64_t page_count) {
    const std::vector<std::string>& page_labels = inputs.page_labels;
    RailOutcome out;
    const look::ThemePalette pal = look::current_theme();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 2));
    // A reader sees, top to bottom: page field, count, previous, next, a gap,
    // zoom percentage, fit, rotate, page display, zoom in, zoom out. The
    // toolbar fills the rail's foot, so it starts where its height ends.
    const float height = 34 + 2 + 16 + 2 + 30 + 2 + 30 + 2 + 6 + 2 + 16 + 2 + 5 * (32 + 2);
    const float avail_h = ImGui::GetContentRegionAvail().y;
    if (avail_h > height) ImGui::SetCursorPosY(ImGui::GetCursorPosY() + avail_h - height);

    // Page-number field; Enter commits it.
    centred(34);
    ImGui::PushItemWidth(34);
    ImGui::PushStyleColor(ImGuiCol_FrameBg, look::to_toolkit_vec4(pal.field_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, look::to_toolkit_vec4(pal.border));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 4));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 5);
    ImGui::InputText("##page-input", &view.page_number_text);
    const bool committed = ImGui::IsItemDeactivated() &&
                           (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter)) ||
                            ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter)));
    look::record_widget(
        ImGui::GetItemID(),
        {"TextInput", text_of("Current page"), ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
         false, true, std::nullopt, std::nullopt, view.page_number_text});
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip(
            "%s", text_of("Current page — type a page number or label (such as iv) and press Enter")
                      .c_str());
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    ImGui::PopItemWidth();
    if (committed) desktop_ui::commit_page_entry(view, page_labels);

    const std::string count = std::to_string(page_count);
    const look::TextStyle small{look::kProportional, 11};
    centred(look::text_width(count, small));
    {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const float w = look::text_width(count, small);
        ImGui::Dummy(ImVec2(w, 16));
        look::draw_text(ImGui::GetWindowDrawList(), at, count, small,
                        look::to_toolkit_colour(pal.text_secondary));
        look::record_widget(ImGui::GetID("page-count"),
                            {"Label", count, at, ImVec2(at.x + w, at.y + 16), false, false});
    }
    centred(30);
    if (toolbar_button("chevron-up", 30, text_of("Previous page"), "prev"))
        desktop_ui::view::page_step(view, false);
    centred(30);
    if (toolbar_button("chevron-down", 30, text_of("Next page"), "next"))
        desktop_ui::view::page_step(view, true);
    ImGui::Dummy(ImVec2(0, 6));

    const std::string percent = desktop_ui::zoom_percent_text(view.zoom);
    {
        centred(40);
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(ImVec2(40, 16));
        const look::TextStyle style{look::kMedium, 11};
        const float w = look::text_width(percent, style);
        look::draw_text(
            ImGui::GetWindowDrawList(),
            ImVec2(at.x + (40 - w) * 0.5f, at.y + (16 - look::text_height(style)) * 0.5f), percent,
            style, look::to_toolkit_colour(pal.text_secondary));
        look::record_widget(ImGui::GetID("zoom-percent"),
                            {"Label", percent, at, ImVec2(at.x + 40, at.y + 16), false, false});
    }
    centred(32);
    const std::string fit_icon(desktop_ui::fit_toggle_icon(view.fit_mode));
    if (toolbar_button(fit_icon.c_str(), 32, text_of("Toggle fit page / fit width"), "fit"))
        desktop_ui::toggle_fit(view);
    centred(32);
    if (toolbar_button("rotate-cw", 32, with_key("Rotate view clockwise ({key})", "+", true),
                       "rotate"))
        desktop_ui::rotate_view_clockwise(view);
    centred(32);
    const std::string layout_icon(desktop_ui::page_display_icon(view));
    const std::string layout_name(tr(desktop_ui::page_display_layout_name(view)));
    const std::string display_hover =
        desktop_ui::fill_placeholders(tr("Page display: {layout}"), {{"layout", layout_name}});
    if (toolbar_button(layout_icon.c_str(), 32, display_hover, "page-display"))
        ImGui::OpenPopup("page-display-menu");
    if (ImGui::BeginPopup("page-display-menu")) {
        // The page display menu's entries come with the View menu; until then
        // it offers the two layouts directly.
        out.page_display_menu_open = true;
        if (inputs.page_display_menu) {
            if (auto chosen = inputs.page_display_menu(view)) {
                out.command = std::move(chosen);
                ImGui::CloseCurrentPopup();
            }
        } else {
            const bool two_up = view.layout == desktop_ui::PageLayoutKind::TwoUp;
            if (recorded_menu_item(text_of("Single page"), !two_up))
                desktop_ui::view::set_page_layout(view, desktop_ui::PageLayoutKind::Single,
                                                  view.continuous);
            if (recorded_menu_item(text_of("Two-page view"), two_up))
                desktop_ui::view::set_page_layout(view, desktop_ui::PageLayoutKind::TwoUp,
                                                  view.continuous);
        }
        ImGui::EndPopup();
    }
    centred(32);
    if (toolbar_button("zoom-in", 32, with_key("Zoom in ({key})", "+", false), "zoom-in"))
        desktop_ui::view::zoom_step(view, true);
    centred(32);
    if (toolbar_button("zoom-out", 32, with_key("Zoom out ({key})", "\u2212", false), "zoom-out"))
        desktop_ui::view::zoom_step(view, false);
    ImGui::PopStyleVar();
    return out;
}

RailOutcome side_panel_rail(desktop_ui::WorkspaceModeState& workspace, desktop_ui::DocView& view,
                            const RailInputs& inputs) {
    const look::ThemePalette pal = look::current_theme();
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(ImGui::GetStyle().ItemSpacing.x, 4));
    for (const auto& button : desktop_ui::rail_buttons(inputs.accessibility_result)) {
        const bool open =
            desktop_ui::rail_panel_open(workspace, button.kind, inputs.inspector_visible);
        const std::string icon(button.icon);
        const std::string hover(tr(button.hover));
        ImGui::PushID(static_cast<int>(button.kind));
        const bool clicked = look::icon_button(icon.c_str(), 34, open, hover.c_str());
        const ImVec2 max = ImGui::GetItemRectMax();
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::PopID();
        if (!open && desktop_ui::panel_has_content(button.kind, inputs.content)) {
            ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(max.x - 8, min.y + 8), 3,
                                                        look::to_toolkit_colour(pal.accent));
        }
        if (clicked) desktop_ui::rail_click(workspace, button.kind, inputs.inspector_visible);
    }
    ImGui::PopStyleVar();
    return document_toolbar(view, inputs, view.page_count);
}

}  // namespace ui_imgui::panels
