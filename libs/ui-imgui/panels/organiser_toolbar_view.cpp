#include "ui-imgui/panels/organiser_toolbar_view.h"

#include <imgui.h>

#include <array>
#include <string>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/panels/organiser_actions.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/app_view.h"
#include "ui-imgui/look/gated_button.h"
#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"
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

void organise_strip(desktop_ui::AppState& state, desktop_ui::DocView& view, bool enabled) {
    const desktop_ui::AppDocument* doc = desktop_ui::find_app_document(state, view.doc_id);
    const look::ThemePalette theme = look::current_theme();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, look::to_toolkit_vec4(theme.sunken_bg));
    ImGui::BeginChild("organise-strip", {0, 42}, false, ImGuiWindowFlags_NoScrollbar);
    ImGui::SetCursorPos({10, 6});
    OrganiserOutcome out;
    if (doc != nullptr) {
        const std::vector<std::uint64_t> selected(view.selected_pages.begin(),
                                                  view.selected_pages.end());
        desktop_ui::OrganiserSelection s;
        s.pages = selected;
        s.first = selected.empty() ? 0 : selected.front();
        s.last = selected.empty() ? 0 : selected.back();
        s.page_count = doc->doc.inspection.pages.size();
        const std::vector<desktop_ui::view::ViewPage> pages = desktop_ui::view::view_pages(*doc);
        out = page_organiser_toolbar(view, s, pages, enabled);
        ImGui::SameLine(0, 16);
    }
    const std::string text =
        view.selected_pages.empty()
            ? desktop_ui::fill_placeholders(desktop_ui::tr("Page {p} of {n}"),
                                            {{"p", std::to_string(view.current_page + 1)},
                                             {"n", std::to_string(view.page_count)}})
            : desktop_ui::plural(view.selected_pages.size(), desktop_ui::tr("1 page selected"),
                                 desktop_ui::tr("{n} pages selected"));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.c_str());
    look::record_widget(ImGui::GetID("organise-count"), {"Label", text, ImGui::GetItemRectMin(),
                                                         ImGui::GetItemRectMax(), false, false});
    ImGui::EndChild();
    ImGui::PopStyleColor();

    if (out.dialog) desktop_ui::request_organiser_dialog(state, *out.dialog);
    if (out.select) {
        static constexpr desktop_ui::PageRule kRules[] = {
            desktop_ui::PageRule::All, desktop_ui::PageRule::Odd, desktop_ui::PageRule::Even,
            desktop_ui::PageRule::Landscape, desktop_ui::PageRule::Portrait};
        desktop_ui::select_pages_by_rule(state, kRules[static_cast<std::size_t>(*out.select)]);
    }
}

}  // namespace ui_imgui::panels
