#include "ui-imgui/comments/comment_dialogs.h"

#include <imgui.h>

#include <array>
#include <string>

#include "desktop-ui/comments/comment_summary_run.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::comments {

namespace {

std::string text_of(std::string_view english) {
    return std::string(desktop_ui::tr(english));
}

constexpr std::array<const char*, 4> kOrders = {"Page", "Author", "Date", "Type"};

}  // namespace

void summary_dialog(desktop_ui::AppState& state, desktop_ui::dialogs::DialogRequests& r) {
    using namespace ui_imgui::dialogs;
    space(8);
    note(text_of("Choose a layout:"));
    look::themed_radio_button(text_of("Comments only"), true);
    space(6);
    std::uint8_t& order = state.comment_summary_order;
    if (order >= kOrders.size()) order = 0;
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text_of("Sort comments by:").c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo("##summary-sort", text_of(kOrders[order]).c_str())) {
        for (std::uint8_t i = 0; i < kOrders.size(); ++i) {
            if (ImGui::Selectable(text_of(kOrders[i]).c_str(), i == order)) order = i;
        }
        ImGui::EndCombo();
    }
    space(12);
    const std::array<RowButton, 2> buttons = {
        RowButton{text_of("Create PDF Comment Summary"), true},
        RowButton{text_of("Cancel"), false}};
    if (const auto clicked = button_row(buttons)) {
        r.close = true;
        if (*clicked == 0) desktop_ui::comments::run_comment_summary(state, order);
    }
}

void link_dialog(desktop_ui::AppState& state, desktop_ui::dialogs::DialogRequests& r) {
    using namespace ui_imgui::dialogs;
    namespace cm = desktop_ui::comments;
    if (!state.link_dialog) {
        r.close = true;
        return;
    }
    cm::LinkDialogState& d = *state.link_dialog;
    heading(text_of(cm::link_dialog_title(d)));
    space(8);
    heading(text_of("Link Appearance"), 14);
    look::themed_checkbox(text_of("Visible rectangle"), d.style.border_shown);
    constexpr std::array<const char*, 4> kHighlights = {"None", "Invert", "Outline", "Inset"};
    auto highlight = static_cast<std::size_t>(d.style.highlight);
    if (highlight >= kHighlights.size()) highlight = 1;
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo(text_of("Highlight style").c_str(),
                          text_of(kHighlights[highlight]).c_str())) {
        for (std::size_t i = 0; i < kHighlights.size(); ++i)
            if (ImGui::Selectable(text_of(kHighlights[i]).c_str(), i == highlight))
                d.style.highlight = static_cast<kv::annot::LinkHighlight>(i);
        ImGui::EndCombo();
    }
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo(text_of("Line thickness").c_str(),
                          text_of(cm::link_thickness_label(d.style.width)).c_str())) {
        for (const double w : {1.0, 2.0, 3.0})
            if (ImGui::Selectable(
                    text_of(cm::link_thickness_label(w)).c_str(),
                    cm::link_thickness_label(w) == cm::link_thickness_label(d.style.width)))
                d.style.width = w;
        ImGui::EndCombo();
    }
    constexpr std::array<const char*, 3> kStyles = {"Solid", "Dashed", "Underline"};
    const std::size_t line = d.style.dashed ? 1 : d.style.underline ? 2 : 0;
    ImGui::SetNextItemWidth(160);
    if (ImGui::BeginCombo(text_of("Line style").c_str(), text_of(kStyles[line]).c_str())) {
        for (std::size_t i = 0; i < kStyles.size(); ++i) {
            if (ImGui::Selectable(text_of(kStyles[i]).c_str(), i == line)) {
                d.style.dashed = i == 1;
                d.style.underline = i == 2;
            }
        }
        ImGui::EndCombo();
    }
    float colour[3] = {static_cast<float>(d.style.red), static_cast<float>(d.style.green),
                       static_cast<float>(d.style.blue)};
    if (ImGui::ColorEdit3(text_of("Color").c_str(), colour, ImGuiColorEditFlags_NoInputs)) {
        d.style.red = colour[0];
        d.style.green = colour[1];
        d.style.blue = colour[2];
    }
    space(10);
    heading(text_of("Link Action"), 14);
    if (look::themed_radio_button(text_of("Go to a page view"), d.action == cm::LinkAction::Page))
        d.action = cm::LinkAction::Page;
    if (d.action == cm::LinkAction::Page)
        number_field("##link-page", d.target_page, 1, d.page_count);
    if (look::themed_radio_button(text_of("Open a web link"),
                                  d.action == cm::LinkAction::WebAddress))
        d.action = cm::LinkAction::WebAddress;
    if (d.action == cm::LinkAction::WebAddress)
        look::text_field("link-address", d.address, {false, false, 360});
    space(16);
    const std::array<RowButton, 2> buttons = {
        RowButton{text_of("OK"), true, cm::link_dialog_valid(d)},
        RowButton{text_of("Cancel"), false}};
    if (const auto clicked = button_row(buttons)) {
        if (*clicked == 0 && cm::link_dialog_valid(d)) {
            if (auto* view = desktop_ui::active_view(state))
                view->pending_edit = cm::build_link_edit(d);
        }
        r.close = true;
        state.link_dialog.reset();
    }
}

void comment_properties_dialog(desktop_ui::AppState& state,
                               desktop_ui::dialogs::DialogRequests& r) {
    using namespace ui_imgui::dialogs;
    namespace cm = desktop_ui::comments;
    if (!state.comment_props) {
        r.close = true;
        return;
    }
    cm::CommentPropsState& p = *state.comment_props;
    auto& e = p.edited;
    constexpr std::array<const char*, 3> kTabs = {"Appearance", "General", "Review History"};
    for (std::uint8_t i = 0; i < kTabs.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        if (look::selectable_chip(text_of(kTabs[i]), p.tab == i)) p.tab = i;
    }
    space(10);
    if (p.tab == 0) {
        if (!e.can_regenerate) ImGui::BeginDisabled();
        if (e.colour) {
            float c[3] = {static_cast<float>(e.colour->r), static_cast<float>(e.colour->g),
                          static_cast<float>(e.colour->b)};
            if (ImGui::ColorEdit3(text_of("Color").c_str(), c, ImGuiColorEditFlags_NoInputs))
                e.colour = kv::annot::Rgb{c[0], c[1], c[2]};
        }
        if (e.fillable) {
            bool filled = e.interior_colour.has_value();
            if (look::themed_checkbox(text_of("Fill color"), filled))
                e.interior_colour = filled ? std::optional(kv::annot::Rgb{1, 1, 1}) : std::nullopt;
            if (e.interior_colour) {
                float c[3] = {static_cast<float>(e.interior_colour->r),
                              static_cast<float>(e.interior_colour->g),
                              static_cast<float>(e.interior_colour->b)};
                if (ImGui::ColorEdit3("##fill", c, ImGuiColorEditFlags_NoInputs))
                    e.interior_colour = kv::annot::Rgb{c[0], c[1], c[2]};
            }
        }
        float opacity = static_cast<float>(e.opacity * 100);
        ImGui::SetNextItemWidth(200);
        if (ImGui::SliderFloat(text_of("Opacity").c_str(), &opacity, 0, 100, "%.0f%%"))
            e.opacity = opacity / 100.0;
        if (e.border_width) {
            decimal_field(text_of("Thickness").c_str(), *e.border_width, 0, 12, "%.1f pt");
        }
        if (!e.can_regenerate) ImGui::EndDisabled();
    } else if (p.tab == 1) {
        ImGui::TextUnformatted(text_of("Author").c_str());
        look::text_field("comment-author", e.author, {false, false, 360});
        ImGui::TextUnformatted(text_of("Subject").c_str());
        look::text_field("comment-subject", e.subject, {false, false, 360});
        if (e.modified) note(*e.modified);
    } else {
        note(text_of("The review history of this comment is shown in the comments panel."));
    }
    space(12);
    look::themed_checkbox(text_of("Locked"), e.locked);
    space(12);
    const std::array<RowButton, 2> buttons = {RowButton{text_of("OK"), true},
                                              RowButton{text_of("Cancel"), false}};
    if (const auto clicked = button_row(buttons)) {
        if (*clicked == 0) {
            if (auto edit = cm::comment_property_edit(p)) {
                if (auto* view = desktop_ui::active_view(state))
                    view->pending_edit = std::move(*edit);
            }
        }
        r.close = true;
        state.comment_props.reset();
    }
}

}  // namespace ui_imgui::comments
