#include "ui-imgui/panels/organiser_toolbar_view.h"

#include <imgui.h>

#include <array>
#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/gated_button.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/panels/panel_rows.h"

namespace ui_imgui::panels {

namespace {

using desktop_ui::OrganiserButton;

struct ButtonSpec {
    const char* icon;
    const char* hover;
    OrganiserButton button;
};

bool toolbar_button(const char* icon, const char* hover, bool enabled) {
    return look::gated_button(look::gated::icon(hover, icon, 30), enabled).clicked;
}

}  // namespace

OrganiserOutcome page_organiser_toolbar(desktop_ui::DocView& view,
                                        const desktop_ui::OrganiserSelection& s,
                                        std::span<const desktop_ui::view::ViewPage> pages,
                                        bool enabled) {
    OrganiserOutcome out;
    static constexpr std::array<ButtonSpec, 8> kFirst = {{
        {"rotate-ccw", "Rotate counterclockwise", OrganiserButton::RotateCcw},
        {"rotate-cw", "Rotate clockwise", OrganiserButton::RotateCw},
        {"trash-2", "Delete pages (Delete)", OrganiserButton::Delete},
        {"file-plus", "Insert a blank page after the selection", OrganiserButton::InsertBlank},
        {"file-input", "Insert pages from a file…", OrganiserButton::InsertFromFile},
        {"replace", "Replace pages…", OrganiserButton::Replace},
        {"file-output", "Extract pages to a new document", OrganiserButton::Extract},
        {"scissors", "Split into files…", OrganiserButton::Split},
    }};
    const auto handle = [&](OrganiserButton button) {
        if (auto dialog = desktop_ui::organiser_click(view, button, s, pages)) out.dialog = dialog;
    };
    for (const auto& spec : kFirst) {
        const bool on = enabled && (spec.button != OrganiserButton::Delete ||
                                    desktop_ui::organiser_can_delete(s));
        if (toolbar_button(spec.icon, spec.hover, on)) handle(spec.button);
        ImGui::SameLine();
    }
    if (toolbar_button("list", "Select pages", enabled)) ImGui::OpenPopup("select-pages");
    if (ImGui::BeginPopup("select-pages")) {
        static constexpr std::array<std::pair<const char*, PageSelectRule>, 5> kRules = {{
            {"All pages", PageSelectRule::All},
            {"Odd pages", PageSelectRule::Odd},
            {"Even pages", PageSelectRule::Even},
            {"Landscape pages", PageSelectRule::Landscape},
            {"Portrait pages", PageSelectRule::Portrait},
        }};
        for (const auto& [label, rule] : kRules) {
            if (recorded_menu_item(std::string(desktop_ui::tr(label)))) out.select = rule;
        }
        ImGui::EndPopup();
    }
    ImGui::SameLine(0, ImGui::GetStyle().ItemSpacing.x + 8);
    if (toolbar_button("chevron-left", "Move earlier",
                       enabled && desktop_ui::organiser_can_move_earlier(s)))
        handle(OrganiserButton::MoveEarlier);
    ImGui::SameLine();
    if (toolbar_button("chevron-right", "Move later",
                       enabled && desktop_ui::organiser_can_move_later(s)))
        handle(OrganiserButton::MoveLater);
    return out;
}

}  // namespace ui_imgui::panels
