#include "ui-imgui/dialogs/properties_tabs.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <string>

#include "desktop-ui/bidi.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/dialogs/properties_model.h"
#include "desktop-ui/translate.h"
#include "ui-imgui/dialogs/dialog_grids.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/palette.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/document_history_view.h"

namespace ui_imgui::dialogs {
namespace {

using desktop_ui::AppState;
using desktop_ui::fill_placeholders;
using desktop_ui::tr;
using desktop_ui::dialogs::DialogRequests;
namespace model = desktop_ui::dialogs;
namespace org = kv::organize;

constexpr float kInfoFieldWidth = 420;
constexpr float kLanguageFieldWidth = 160;
constexpr float kComboWidth = 260;

enum Tab : std::uint8_t { kDescription = 0, kInitialView = 1, kSecurity = 2, kFonts = 3 };

struct Colours {
    ImU32 label;
    ImU32 empty;
};

std::string yes_no(bool value) {
    return std::string(tr(value ? "Yes" : "No"));
}

void row(const Colours& c, std::string_view caption, std::string_view value) {
    property_row(caption, value, c.label, c.empty);
}

void description_tab(AppState& state, const kv::engine::OpenDocument& doc, bool editable,
                     const Colours& c) {
    row(c, "File", desktop_ui::reorder_if_rtl(doc.name));
    auto& copy = state.dialog_states.properties;
    const auto& info = doc.inspection;
    const std::pair<const char*, std::pair<std::string*, const std::optional<std::string>*>>
        fields[] = {{"Title", {copy ? &copy->title : nullptr, &info.title}},
                    {"Author", {copy ? &copy->author : nullptr, &info.author}},
                    {"Subject", {copy ? &copy->subject : nullptr, &info.subject}},
                    {"Keywords", {copy ? &copy->keywords : nullptr, &info.keywords}}};
    for (const auto& [caption, values] : fields) {
        if (copy && editable) {
            begin_property_value(caption, c.label);
            ImGui::PushID("info");
            look::TextFieldOptions options;
            options.width = kInfoFieldWidth;
            look::text_field((std::string("##") + caption).c_str(), *values.first, options);
            ImGui::PopID();
            end_property_value(caption, c.label);
        } else {
            row(c, caption, values.second->value_or(""));
        }
    }
    row(c, "Application", info.creator.value_or(""));
    row(c, "PDF producer", info.producer.value_or(""));
}

template <typename T>
void combo(const char* id, std::string_view shown, std::span<const std::string_view> texts,
           T& value) {
    ImGui::SetNextItemWidth(kComboWidth);
    if (!ImGui::BeginCombo(id, std::string(shown).c_str())) return;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool selected = static_cast<std::size_t>(value) == i;
        if (ImGui::Selectable(std::string(tr(texts[i])).c_str(), selected) && !selected)
            value = static_cast<T>(i);
    }
    ImGui::EndCombo();
}

void initial_view_tab(AppState& state, const kv::engine::OpenDocument& doc, bool editable,
                      const Colours& c) {
    auto& copy = state.dialog_states.initial_view;
    if (!copy) return;
    auto& v = copy->settings;
    const ImU32 text_colour = ImGui::GetColorU32(ImGuiCol_Text);
    grid_heading_row(tr("Layout and Magnification"));
    ImGui::BeginDisabled(!editable);

    begin_property_value("Navigation tab", text_colour);
    combo("##iv-nav", tr(model::navigation_closed_text(v.navigation)),
          model::navigation_list_texts(), v.navigation);
    end_property_value("Navigation tab", text_colour);

    begin_property_value("Page layout", text_colour);
    const auto layouts = model::layout_texts();
    combo("##iv-layout", tr(layouts[static_cast<std::size_t>(v.layout)]), layouts, v.layout);
    end_property_value("Page layout", text_colour);

    begin_property_value("Magnification", text_colour);
    ImGui::SetNextItemWidth(kComboWidth);
    const std::string shown = v.magnification.kind == org::OpeningMagnification::Kind::Percentage
                                  ? model::magnification_text(v.magnification)
                                  : std::string(tr(model::magnification_text(v.magnification)));
    if (ImGui::BeginCombo("##iv-mag", shown.c_str())) {
        for (const auto& entry : model::magnification_entries()) {
            const bool selected = model::magnification_entry_selected(entry, v.magnification);
            const std::string text = entry.value.kind == org::OpeningMagnification::Kind::Percentage
                                         ? entry.text
                                         : std::string(tr(entry.text));
            if (ImGui::Selectable(text.c_str(), selected) && !selected)
                v.magnification = entry.value;
        }
        ImGui::EndCombo();
    }
    end_property_value("Magnification", text_colour);

    begin_property_value("Open to page", text_colour);
    const std::uint64_t pages = std::max<std::size_t>(doc.inspection.pages.size(), 1);
    std::uint64_t shown_page = v.page + 1;
    if (number_field("##iv-page", shown_page, 1, pages)) v.page = shown_page - 1;
    ImGui::SameLine();
    note(fill_placeholders(tr("of {pages}"),
                           {{"pages", std::to_string(doc.inspection.pages.size())}}));
    end_property_value("Open to page", text_colour);

    begin_property_value("Window Options", text_colour);
    ImGui::BeginGroup();
    look::themed_checkbox(tr("Resize window to initial page"), v.fit_window);
    look::themed_checkbox(tr("Center window on screen"), v.center_window);
    look::themed_checkbox(tr("Open in Full Screen mode"), v.full_screen);
    note(tr("Show:"));
    ImGui::SameLine();
    std::uint8_t title = v.display_title ? 1 : 0;
    radio_choice(title, 0, "File Name", false);
    ImGui::SameLine();
    radio_choice(title, 1, "Document Title", false);
    v.display_title = title == 1;
    ImGui::EndGroup();
    end_property_value("Window Options", text_colour);

    begin_property_value("User Interface Options", text_colour);
    ImGui::BeginGroup();
    look::themed_checkbox(tr("Hide menu bar"), v.hide_menubar);
    look::themed_checkbox(tr("Hide toolbars"), v.hide_toolbar);
    look::themed_checkbox(tr("Hide window controls"), v.hide_window_ui);
    ImGui::EndGroup();
    end_property_value("User Interface Options", text_colour);
    ImGui::EndDisabled();
    (void)c;
}

void security_tab(const kv::engine::OpenDocument& doc, DialogRequests& r, const Colours& c) {
    const auto summary = model::security_summary(doc);
    if (!summary) {
        row(c, "Security method", tr("No security"));
        row(c, "Restrictions", tr("None \xE2\x80\x94 everything is allowed"));
        if (doc.document) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            if (look::accent_button(tr("Protect using password\xE2\x80\xA6"), false))
                r.command_after = "protect.password";
        }
        return;
    }
    row(c, "Security method", tr("Password security"));
    row(c, "Encryption", summary->method);
    row(c, "Opened with",
        tr(summary->protection_pending ? "\xE2\x80\x94 (protection is applied when you save)"
           : summary->full_access      ? "Owner password (no restrictions apply)"
                                       : "User password"));
    if (doc.document) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::BeginGroup();
        bool first = true;
        auto action = [&](std::string_view label, const char* command) {
            if (!first) ImGui::SameLine();
            first = false;
            if (look::accent_button(tr(label), false)) r.command_after = command;
        };
        if (model::unlock_offered(*summary)) action("Unlock\xE2\x80\xA6", "protect.unlock");
        action("Change settings\xE2\x80\xA6", "protect.password");
        action("Remove security", "protect.remove");
        ImGui::EndGroup();
    }
    for (const auto& permission : model::permission_rows(*summary))
        row(c, permission.label, tr(permission.value));
}

void fonts_tab(const kv::engine::OpenDocument& doc, const Colours& c) {
    const auto& fonts = doc.inspection.fonts;
    if (fonts.empty()) {
        row(c, "Fonts", tr("No fonts are referenced by the pages."));
        return;
    }
    // A font's name is shown as the file gives it, never translated.
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        property_row(fonts[i].name, model::font_value_text(fonts[i]), c.label, c.empty, false);
        ImGui::PopID();
    }
}

void advanced_tab(AppState& state, const kv::engine::OpenDocument& doc, bool editable,
                  DialogRequests& r, const Colours& c) {
    const auto& info = doc.inspection;
    row(c, "PDF version", info.version);
    row(c, "Location", doc.path ? desktop_ui::reorder_if_rtl(*doc.path) : std::string());
    row(c, "File size", model::file_size_text(info.file_size));
    if (!info.pages.empty()) {
        row(c, "Page size",
            model::page_size_text(info.pages.front().size[0], info.pages.front().size[1],
                                  state.settings.units));
    }
    row(c, "Number of pages", std::to_string(info.pages.size()));
    row(c, "Tagged PDF", yes_no(info.marked));
    row(c, "Form fields", std::to_string(info.fields.size()));
    row(c, "Comments", std::to_string(info.comments.size()));
    row(c, "Layers", std::to_string(info.layers.size()));
    row(c, "Attachments", std::to_string(info.attachments.size()));
    row(c, "JavaScript", yes_no(info.has_javascript));
    if (doc.document) {
        const auto revisions = doc.document->revision_ends().size();
        if (revisions > 1) {
            begin_property_value("Revisions", c.label);
            std::optional<std::uint32_t> wanted;
            panels::revision_buttons(static_cast<std::uint32_t>(revisions), wanted);
            if (wanted) r.open_revision = *wanted;
            end_property_value("Revisions", c.label);
        }
    }
    if (auto& copy = state.dialog_states.initial_view) {
        auto& v = copy->settings;
        begin_property_value("Binding", c.label);
        ImGui::BeginDisabled(!editable);
        std::uint8_t binding = v.binding == org::Binding::Right ? 1 : 0;
        radio_choice(binding, 0, "Left Edge", false);
        ImGui::SameLine();
        radio_choice(binding, 1, "Right Edge", false);
        v.binding = binding == 1 ? org::Binding::Right : org::Binding::Left;
        ImGui::EndDisabled();
        end_property_value("Binding", c.label);

        begin_property_value("Language", c.label);
        ImGui::BeginDisabled(!editable);
        std::string text = v.language.value_or("");
        ImGui::SetNextItemWidth(kLanguageFieldWidth);
        if (ImGui::InputTextWithHint("##language", std::string(tr("e.g. en-US")).c_str(), &text))
            v.language = model::trimmed_language(text);
        ImGui::EndDisabled();
        end_property_value("Language", c.label);
    }
    const std::vector<std::string> repairs =
        doc.document ? doc.document->warnings() : std::vector<std::string>{};
    row(c, "Repairs", repairs.empty() ? std::string(tr("None")) : std::to_string(repairs.size()));
    if (!repairs.empty()) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        panels::repair_log_section(repairs);
    }
}

}  // namespace

void properties_tab_body(AppState& state, std::uint8_t tab, DialogRequests& r) {
    const auto* doc = desktop_ui::active_session_document(state);
    if (doc == nullptr) return;
    const look::ThemePalette p = look::current_theme();
    const Colours c{look::to_toolkit_colour(p.text_secondary),
                    look::to_toolkit_colour(p.text_muted)};
    const bool editable = model::can_edit_properties(*doc);
    if (!begin_properties_grid()) return;
    switch (tab) {
        case kDescription:
            description_tab(state, *doc, editable, c);
            break;
        case kInitialView:
            initial_view_tab(state, *doc, editable, c);
            break;
        case kSecurity:
            security_tab(*doc, r, c);
            break;
        case kFonts:
            fonts_tab(*doc, c);
            break;
        default:
            advanced_tab(state, *doc, editable, r, c);
            break;
    }
    end_properties_grid();
}

}  // namespace ui_imgui::dialogs
