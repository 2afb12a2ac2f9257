#include "ui-imgui/dialogs/dialog_hub.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <array>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/dialog_kinds.h"
#include "desktop-ui/dialogs/dialog_texts.h"
#include "desktop-ui/dialogs/page_choices.h"
#include "desktop-ui/dialogs/page_jobs.h"
#include "desktop-ui/dialogs/password_rules.h"
#include "desktop-ui/dialogs/properties_model.h"
#include "desktop-ui/translate.h"
#include "engine/comment_summary.h"
#include "ui-imgui/comments/comment_dialogs.h"
#include "ui-imgui/dialogs/confirm_cards.h"
#include "ui-imgui/dialogs/dialog_grids.h"
#include "ui-imgui/dialogs/dialog_widgets.h"
#include "ui-imgui/dialogs/properties_tabs.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/widgets.h"

namespace ui_imgui::dialogs {
namespace {

using desktop_ui::AppState;
using desktop_ui::DialogKind;
using desktop_ui::fill_placeholders;
using desktop_ui::tr;
using desktop_ui::dialogs::DialogRequests;
using desktop_ui::dialogs::OpenDialog;
namespace model = desktop_ui::dialogs;

constexpr float kListHeight = 460;
constexpr float kPasswordFieldWidth = 290;

std::string text(std::string_view english) {
    return std::string(tr(english));
}

const kv::engine::OpenDocument* active_doc(AppState& state) {
    return desktop_ui::active_session_document(state);
}

std::uint64_t page_count(AppState& state) {
    const auto* doc = active_doc(state);
    return doc ? std::max<std::size_t>(doc->inspection.pages.size(), 1) : 1;
}

bool radio(std::string_view label, bool selected) {
    return look::themed_radio_button(label, selected) && !selected;
}

void checkbox(std::string_view label, bool& value) {
    look::themed_checkbox(label, value);
}

// "OK"/"Cancel" or another accent/plain pair; true for the accent one.
std::optional<bool> pair_row(std::string_view accent, bool enabled = true) {
    const std::array<RowButton, 2> buttons = {RowButton{text(accent), true, enabled},
                                              RowButton{text("Cancel"), false}};
    if (const auto clicked = button_row(buttons)) return *clicked == 0;
    return std::nullopt;
}

// The shared bottom row of the split, numbering, recovery, properties and
// shortcuts dialogs.
void bottom_row(DialogKind kind, DialogRequests& r, bool pending_properties) {
    space(16);
    switch (kind) {
        case DialogKind::Split:
            if (const auto ok = pair_row("Split", r.split_plan.has_value())) {
                if (*ok) r.split_request = r.split_plan;
                r.close = true;
            }
            return;
        case DialogKind::NumberPages:
            if (const auto ok = pair_row("OK")) {
                r.apply_page_labels = *ok;
                r.close = true;
            }
            return;
        case DialogKind::Recovery: {
            const std::array<RowButton, 2> buttons = {RowButton{text("Recover"), true},
                                                      RowButton{text("Discard"), false}};
            if (const auto clicked = button_row(buttons)) {
                r.recovery_choice =
                    *clicked == 0 ? model::RecoveryChoice::Recover : model::RecoveryChoice::Discard;
                r.close = true;
            }
            return;
        }
        default:
            break;
    }
    if (pending_properties) {
        if (const auto ok = pair_row("OK")) {
            r.apply_properties = *ok;
            r.close = true;
        }
        return;
    }
    const std::array<RowButton, 1> close = {RowButton{text("Close"), true}};
    if (button_row(close)) r.close = true;
}

void revert_dialog(AppState& state, DialogRequests& r) {
    const auto* doc = active_doc(state);
    note(fill_placeholders(
        tr("Revert to the previously saved version of \xE2\x80\x9C{name}\xE2\x80\x9D? "
           "Changes since then can't be undone afterwards."),
        {{"name", doc ? std::string_view(doc->name) : std::string_view()}}));
    space(12);
    if (const auto ok = pair_row("Revert")) {
        r.revert_confirmed = *ok;
        r.close = true;
    }
}

void recovery_dialog(AppState& state, DialogRequests& r) {
    title_row("clock-3", text("Recover unsaved documents?"), 18);
    space(6);
    note(
        tr("Kelvora PDF didn't shut down normally. These documents had changes that were "
           "autosaved:"));
    space(8);
    const std::uint64_t now = model::unix_seconds_now();
    if (ImGui::BeginTable("recoverable", 2, ImGuiTableFlags_SizingFixedFit)) {
        for (const auto& entry : state.recovery_entries) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            look::draw_text(ImGui::GetWindowDrawList(), ImGui::GetCursorScreenPos(), entry.name,
                            {look::kMedium, 13}, ImGui::GetColorU32(ImGuiCol_Text));
            ImGui::Dummy(ImVec2(look::text_width(entry.name, {look::kMedium, 13}),
                                look::text_height({look::kMedium, 13})));
            ImGui::TableNextColumn();
            note(model::recovery_age_text(now, entry.saved_at, entry.encrypted), hint_colour());
        }
        ImGui::EndTable();
    }
    bottom_row(DialogKind::Recovery, r, false);
}

void protect_dialog(AppState& state, DialogRequests& r) {
    auto& s = state.dialog_states.protect;
    space(6);
    note(tr("Requires user to enter a password for:"));
    space(4);
    if (radio(text("Viewing"), s.for_viewing)) s.for_viewing = true;
    if (radio(text("Editing"), !s.for_viewing)) s.for_viewing = false;
    space(10);
    note(tr("Type Password"));
    ImGui::SetNextItemWidth(kPasswordFieldWidth);
    ImGui::InputText("##protect-pw", &s.password, ImGuiInputTextFlags_Password);
    look::record_widget(
        GImGui->LastItemData.ID,
        {"TextInput", "protect-pw", ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false, true,
         std::nullopt, std::nullopt, std::string(s.password.size(), '*')});
    if (!s.password.empty()) {
        const auto strength = model::password_strength(s.password);
        note(fill_placeholders(tr("Strength: {s}"), {{"s", tr(model::strength_name(strength))}}),
             look::to_toolkit_colour(look::opaque(model::strength_rgb(strength))));
    }
    note(tr("Re-type Password"));
    ImGui::SetNextItemWidth(kPasswordFieldWidth);
    ImGui::InputText("##protect-pw2", &s.password_again, ImGuiInputTextFlags_Password);
    look::record_widget(
        GImGui->LastItemData.ID,
        {"TextInput", "protect-pw2", ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), false, true,
         std::nullopt, std::nullopt, std::string(s.password_again.size(), '*')});
    const std::string chevron =
        fill_placeholders(tr("Advanced Options {chevron}"),
                          {{"chevron", s.advanced_open ? "\xE2\x8C\x83" : "\xE2\x8C\x84"}});
    if (ImGui::Button(chevron.c_str())) s.advanced_open = !s.advanced_open;
    if (s.advanced_open) {
        static constexpr const char* kLevels[] = {
            "Acrobat 3.0 and later (40-bit RC4)", "Acrobat 5.0 and later (128-bit RC4)",
            "Acrobat 7.0 and later (128-bit AES)", "Acrobat X and later (256-bit AES)"};
        int level = static_cast<int>(s.compatibility);
        if (ImGui::Combo(text("Compatibility").c_str(), &level, kLevels, 4))
            s.compatibility = static_cast<model::ProtectCompatibility>(level);
        if (radio(text("All document contents"), s.encrypt_metadata)) s.encrypt_metadata = true;
        if (radio(text("All document contents except metadata"), !s.encrypt_metadata))
            s.encrypt_metadata = false;
        if (!s.for_viewing) {
            static constexpr const char* kPrint[] = {"None", "Low Resolution (150 dpi)",
                                                     "High Resolution"};
            int print = static_cast<int>(s.print_allowed);
            if (ImGui::Combo(text("Printing allowed").c_str(), &print, kPrint, 3))
                s.print_allowed = static_cast<model::PrintPermission>(print);
            static constexpr const char* kChanges[] = {
                "None", "Inserting, deleting, and rotating pages",
                "Filling in form fields and signing existing signature fields",
                "Commenting, filling in form fields, and signing existing signature fields",
                "Any except extracting pages"};
            int changes = static_cast<int>(s.changes_allowed);
            if (ImGui::Combo(text("Changes allowed").c_str(), &changes, kChanges, 5))
                s.changes_allowed = static_cast<model::ChangesPermission>(changes);
            checkbox(text("Enable copying of text, images, and other content"), s.copy_allowed);
            checkbox(text("Enable text access for screen reader devices for the visually impaired"),
                     s.screen_reader_allowed);
        }
        model::enforce_protect_invariants(s);
    }
    const auto problem = model::validate_new_password(s);
    if (problem && (!s.password.empty() || !s.password_again.empty()))
        note(tr(*problem), secondary_colour());
    note(tr(s.for_viewing ? "Anyone opening the document will need this password. It's applied "
                            "when you save."
                          : "The document opens without a password; this password is needed to "
                            "change the restrictions. It's applied when you save."),
         hint_colour());
    space(12);
    if (const auto ok = pair_row("Apply", !problem)) {
        r.apply_protect = *ok;
        r.close = true;
    }
}

void split_dialog(AppState& state, DialogRequests& r) {
    space(8);
    const auto* doc = active_doc(state);
    const auto* view = desktop_ui::active_view(state);
    if (doc == nullptr || view == nullptr) return;
    auto& s = state.dialog_states.split;
    const std::uint64_t n = page_count(state);
    std::vector<std::uint64_t> marks;
    for (const auto& item : doc->inspection.outline) {
        if (item.destination) marks.push_back(item.destination->page);
    }
    std::set<std::uint64_t> selected =
        view->organize ? view->selected_pages : std::set<std::uint64_t>{};
    if (selected.empty() && s.split_mode == model::SplitMode::Selection)
        s.split_mode = model::SplitMode::PageCount;
    if (radio(text("Number of pages"), s.split_mode == model::SplitMode::PageCount))
        s.split_mode = model::SplitMode::PageCount;
    ImGui::BeginDisabled(s.split_mode != model::SplitMode::PageCount);
    note(tr("Pages per file"));
    number_field("##pages-per-file", s.pages_per_file, 1, n);
    ImGui::EndDisabled();
    if (radio(text("File size"), s.split_mode == model::SplitMode::FileSize))
        s.split_mode = model::SplitMode::FileSize;
    ImGui::BeginDisabled(s.split_mode != model::SplitMode::FileSize);
    note(tr("At most"));
    decimal_field("##max-megabytes", s.max_megabytes, 0.05, 2000.0, "%.2f MB");
    ImGui::EndDisabled();
    ImGui::BeginDisabled(doc->inspection.outline.empty());
    if (radio(fill_placeholders(tr("Top-level bookmarks ({n})"),
                                {{"n", std::to_string(doc->inspection.outline.size())}}),
              s.split_mode == model::SplitMode::Bookmarks))
        s.split_mode = model::SplitMode::Bookmarks;
    ImGui::EndDisabled();
    ImGui::BeginDisabled(selected.empty());
    if (radio(text("Before each selected page (select pages in Organize)"),
              s.split_mode == model::SplitMode::Selection))
        s.split_mode = model::SplitMode::Selection;
    ImGui::EndDisabled();
    const auto summary = model::split_summary(s, n, selected, marks);
    space(8);
    note(fill_placeholders(tr(summary.text), {{"n", std::to_string(n)},
                                              {"f", std::to_string(summary.files.value_or(0))}}),
         secondary_colour());
    r.split_plan = summary.plan;
    bottom_row(DialogKind::Split, r, false);
}

void number_pages_dialog(AppState& state, DialogRequests& r) {
    space(8);
    if (active_doc(state) == nullptr) return;
    auto& s = state.dialog_states.number_pages;
    const std::uint64_t n = page_count(state);
    model::clamp_number_range(s, n);
    note(tr("Pages"));
    number_field("##first-page", s.first_page, 1, s.last_page);
    ImGui::SameLine();
    number_field("##last-page", s.last_page, 1, n);
    note(tr("Style"));
    const auto& styles = model::label_style_list();
    std::string current;
    for (const auto& e : styles)
        if (e.style == s.label_style)
            current = e.style == model::LabelStyle::PrefixOnly ? text(e.text) : std::string(e.text);
    ImGui::SetNextItemWidth(200);
    if (ImGui::BeginCombo("##label_style", current.c_str())) {
        for (const auto& e : styles) {
            const std::string shown =
                e.style == model::LabelStyle::PrefixOnly ? text(e.text) : std::string(e.text);
            if (ImGui::Selectable(shown.c_str(), e.style == s.label_style)) s.label_style = e.style;
        }
        ImGui::EndCombo();
    }
    note(tr("Prefix"));
    ImGui::SetNextItemWidth(200);
    ImGui::InputText("##prefix", &s.prefix);
    note(tr("Start"));
    int_field("##start", s.start_number, 1, 1'000'000);
    s.last_page = std::max(s.last_page, s.first_page);
    space(8);
    note(fill_placeholders(tr("Labels: {preview}. Later pages keep their labels."),
                           {{"preview", model::numbering_preview(s)}}),
         secondary_colour());
    r.page_labels_edit = model::page_labels_edit(s);
    bottom_row(DialogKind::NumberPages, r, false);
}

void shortcuts_dialog(DialogRequests& r) {
    space(8);
    const auto rows = model::shortcut_list_rows();
    // As tall as the list, at most the list height; longer lists scroll while
    // the heading and the button row stay in place.
    const float row_height = look::text_height({look::kMonospace, 12.5F}) + 6;
    ImGui::BeginChild(
        "##shortcuts",
        ImVec2(0, std::min(kListHeight, row_height * static_cast<float>(rows.size()))));
    shortcut_keys_grid(rows);
    ImGui::EndChild();
    bottom_row(DialogKind::Shortcuts, r, false);
}

void extract_dialog(AppState& state, DialogRequests& r) {
    space(8);
    const auto* view = desktop_ui::active_view(state);
    const std::size_t count =
        view && !view->selected_pages.empty() ? view->selected_pages.size() : 1;
    note(count == 1 ? text("1 page selected.")
                    : fill_placeholders(tr("{n} pages selected."), {{"n", std::to_string(count)}}));
    space(4);
    auto& s = state.dialog_states.extract;
    note(tr("File name"));
    ImGui::SetNextItemWidth(240);
    ImGui::InputText("##extract-name", &s.file_name);
    checkbox(text("Delete pages after extracting"), s.delete_after);
    checkbox(text("Extract pages as separate files"), s.separate_files);
    space(12);
    if (const auto ok = pair_row("Extract")) {
        r.extract_confirmed = *ok;
        r.close = true;
    }
}

void rotate_dialog(AppState& state, DialogRequests& r) {
    space(8);
    auto& s = state.dialog_states.rotate;
    const std::uint64_t n = page_count(state);
    static constexpr const char* kDirections[] = {"Clockwise 90 degrees",
                                                  "Counterclockwise 90 degrees", "180 degrees"};
    static constexpr const char* kParity[] = {"Even and Odd Pages", "Even Pages Only",
                                              "Odd Pages Only"};
    static constexpr const char* kOrientation[] = {"Landscape and Portrait Pages",
                                                   "Landscape Pages", "Portrait Pages"};
    int direction = static_cast<int>(s.direction);
    if (ImGui::Combo(text("Direction:").c_str(), &direction, kDirections, 3))
        s.direction = static_cast<model::RotateDirection>(direction);
    note(tr("Pages:"));
    if (radio(text("All"), s.scope == 0)) s.scope = 0;
    if (radio(text("Selected pages"), s.scope == 1)) s.scope = 1;
    if (radio(text("Pages"), s.scope == 2)) s.scope = 2;
    ImGui::BeginDisabled(s.scope != 2);
    number_field("##rotate-first", s.first_page, 1, n);
    ImGui::SameLine();
    number_field("##rotate-last", s.last_page, 1, n);
    ImGui::EndDisabled();
    int parity = static_cast<int>(s.parity);
    if (ImGui::Combo("##rotate-parity", &parity, kParity, 3))
        s.parity = static_cast<model::PageParity>(parity);
    int orientation = static_cast<int>(s.orientation);
    if (ImGui::Combo("##rotate-orient", &orientation, kOrientation, 3))
        s.orientation = static_cast<model::PageOrientation>(orientation);
    s.last_page = std::max(s.last_page, s.first_page);
    space(12);
    if (const auto ok = pair_row("OK")) {
        r.rotate_confirmed = *ok;
        r.close = true;
    }
}

void replace_dialog(AppState& state, DialogRequests& r) {
    auto& pending = state.dialog_states.replace_pages;
    if (!pending) {
        r.close = true;
        return;
    }
    const std::uint64_t n = page_count(state);
    const auto run = model::clamp_replace(*pending, n);
    // Each row on one line: the original run, then where the replacement's
    // pages come from, each with its document's page count.
    note(tr("Original: replace pages"));
    ImGui::SameLine();
    number_field("##replace-first", pending->first, 1, pending->last);
    ImGui::SameLine();
    note(tr("to"));
    ImGui::SameLine();
    number_field("##replace-last", pending->last, 1, n);
    ImGui::SameLine();
    note(fill_placeholders(tr("of {name}"), {{"name", std::to_string(n)}}), secondary_colour());
    note(fill_placeholders(tr("Replacement: pages of {name}"),
                           {{"name", pending->replacement_name}}));
    ImGui::SameLine();
    number_field("##replace-start", pending->start, 1, run.highest_start);
    ImGui::SameLine();
    note(fill_placeholders(tr("to {n}"), {{"n", std::to_string(pending->start + run.length - 1)}}),
         secondary_colour());
    ImGui::SameLine();
    note(fill_placeholders(tr("of {name}"), {{"name", std::to_string(pending->replacement_pages)}}),
         secondary_colour());
    note(tr(run.enough_pages ? "Only the page content changes: links, comments, form fields and "
                               "bookmarks on the original pages stay."
                             : "The replacement file doesn't have that many pages."),
         hint_colour());
    space(12);
    if (const auto ok = pair_row("OK", run.enough_pages)) {
        r.apply_replace_pages = *ok;
        r.close = true;
    }
}

void page_boxes_dialog(AppState& state, DialogRequests& r) {
    const auto* doc = active_doc(state);
    const auto* view = desktop_ui::active_view(state);
    if (doc == nullptr || view == nullptr || !doc->document) {
        r.close = true;
        return;
    }
    auto& s = state.dialog_states.page_boxes;
    const auto boxes = model::read_page_boxes(*doc->document);
    model::refresh_box_margins(s, view->current_page, boxes);
    static constexpr const char* kBoxes[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox",
                                             "ArtBox"};
    int box = s.box_kind;
    if (ImGui::Combo("##boxes-which", &box, kBoxes, 5)) s.box_kind = static_cast<std::uint8_t>(box);
    static constexpr const char* kSides[] = {"Left", "Bottom", "Right", "Top"};
    for (std::size_t i = 0; i < 4; ++i) {
        ImGui::PushID(static_cast<int>(i));
        decimal_field(text(kSides[i]).c_str(), s.margins[i], 0.0, 14400.0, "%.2f pt");
        ImGui::PopID();
    }
    if (look::accent_button(text("Set to zero"), false)) s.margins = {0, 0, 0, 0};
    const std::uint64_t n = std::max<std::size_t>(boxes.size(), 1);
    if (radio(text("All pages"), s.apply_to == 0)) s.apply_to = 0;
    if (radio(text("Current page"), s.apply_to == 1)) s.apply_to = 1;
    if (radio(text("Pages"), s.apply_to == 2)) s.apply_to = 2;
    ImGui::BeginDisabled(s.apply_to != 2);
    number_field("##boxes-first", s.first_page, 1, n);
    ImGui::SameLine();
    number_field("##boxes-last", s.last_page, 1, n);
    ImGui::EndDisabled();
    note(fill_placeholders(tr("Page {label}"), {{"label", std::to_string(view->current_page + 1)}}),
         secondary_colour());
    space(12);
    if (const auto ok = pair_row("OK")) {
        r.apply_page_boxes = *ok;
        r.close = true;
    }
}

void properties_dialog(AppState& state, OpenDialog open, DialogRequests& r) {
    space(8);
    static constexpr const char* kTabs[] = {"Description", "Initial View", "Security", "Fonts",
                                            "Advanced"};
    const float right = ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x;
    for (std::uint8_t t = 0; t < 5; ++t) {
        // A wrapping row: a chip that would pass the right edge starts a new line.
        if (t > 0) {
            ImGui::SameLine();
            const float need = look::text_width(text(kTabs[t]), {look::kMedium, 12.5F}) + 24;
            if (ImGui::GetCursorPosX() + need > right) ImGui::NewLine();
        }
        if (look::selectable_chip(text(kTabs[t]), t == open.detail))
            r.next_dialog = OpenDialog{DialogKind::Properties, t};
    }
    ImGui::Separator();
    if (active_doc(state) == nullptr || desktop_ui::active_view(state) == nullptr) return;
    // The body scrolls once it is taller than the list height; until then the
    // area is as tall as what the open tab drew last frame.
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID height_key = ImGui::GetID("properties-body-height");
    const float last = storage->GetFloat(height_key, kListHeight);
    ImGui::BeginChild("##properties-body", ImVec2(0, std::min(kListHeight, std::max(last, 1.0F))));
    properties_tab_body(state, open.detail, r);
    const float used = ImGui::GetCursorPosY() + ImGui::GetStyle().WindowPadding.y;
    ImGui::EndChild();
    storage->SetFloat(height_key, used);
    const auto pending = model::pending_property_edits(state);
    bottom_row(DialogKind::Properties, r, pending && !pending->empty());
}

void create_images_dialog(AppState& state, DialogRequests& r) {
    auto& s = state.dialog_states.create_images;
    if (!s.images) {
        r.close = true;
        return;
    }
    note(fill_placeholders(tr("Selected image files: {count}"),
                           {{"count", std::to_string(s.images->size())}}));
    space(8);
    auto mode = static_cast<std::uint8_t>(s.dpi_mode);
    radio_choice(mode, 0, "Use image resolution");
    note(tr("Use each image's embedded DPI; use 72 DPI when it is absent."), hint_colour());
    radio_choice(mode, 1, "Use 72 DPI (one point per pixel)");
    radio_choice(mode, 2, "Use custom DPI");
    s.dpi_mode = static_cast<model::ImageDpiMode>(mode);
    ImGui::BeginDisabled(s.dpi_mode != model::ImageDpiMode::Custom);
    decimal_field("##custom-dpi", s.custom_dpi, 1.0, 1200.0, "%.0f DPI");
    ImGui::EndDisabled();
    note(tr("DPI sets the printed page size without resampling the image."), hint_colour());
    space(12);
    if (const auto ok = pair_row("Create")) {
        r.create_images = *ok;
        r.close = true;
    }
}

void unavailable_dialog(DialogRequests& r) {
    space(8);
    note(tr("This dialog is not part of this build yet."));
    space(12);
    const std::array<RowButton, 1> close = {RowButton{text("Close"), true}};
    if (button_row(close)) r.close = true;
}

}  // namespace

void draw_dialog_hub(AppState& state, OpenDialog open, DialogRequests& requests) {
    const std::string_view heading_text = model::dialog_heading(open.kind, open.detail);
    if (open.kind == DialogKind::CommentProps && state.comment_props) {
        // "{kind}" is the display name of the comment's kind.
        const std::string kind(
            tr(kv::engine::subtype_display_name(state.comment_props->initial.subtype)));
        heading(desktop_ui::fill_placeholders(tr(heading_text), {{"kind", kind}}));
    } else if (!heading_text.empty() && open.kind != DialogKind::Recovery) {
        heading(tr(heading_text));
    }
    switch (open.kind) {
        case DialogKind::Revert:
            return revert_dialog(state, requests);
        case DialogKind::Recovery:
            return recovery_dialog(state, requests);
        case DialogKind::Protect:
            return protect_dialog(state, requests);
        case DialogKind::Split:
            return split_dialog(state, requests);
        case DialogKind::NumberPages:
            return number_pages_dialog(state, requests);
        case DialogKind::Shortcuts:
            return shortcuts_dialog(requests);
        case DialogKind::Extract:
            return extract_dialog(state, requests);
        case DialogKind::RotatePages:
            return rotate_dialog(state, requests);
        case DialogKind::ReplacePages:
            return replace_dialog(state, requests);
        case DialogKind::PageBoxes:
            return page_boxes_dialog(state, requests);
        case DialogKind::Properties:
            return properties_dialog(state, open, requests);
        case DialogKind::CreateImages:
            return create_images_dialog(state, requests);
        case DialogKind::SummarizeComments:
            return comments::summary_dialog(state, requests);
        case DialogKind::LinkProps:
            return comments::link_dialog(state, requests);
        case DialogKind::CommentProps:
            return comments::comment_properties_dialog(state, requests);
        case DialogKind::Lineart:
        case DialogKind::Preferences:
            return;
        default:
            return unavailable_dialog(requests);
    }
}

void show_modal_dialogs(AppState& state) {
    using desktop_ui::fill_placeholders;
    if (state.password_prompt) {
        auto& prompt = *state.password_prompt;
        std::uint8_t answer = kNoAnswer;
        const std::string message = fill_placeholders(
            tr("\xE2\x80\x9C{name}\xE2\x80\x9D is protected. Enter a password to open it."),
            {{"name", prompt.name}});
        const auto input = draw_dialog_card("password", text("Password required"), 400, [&] {
            password_prompt_body(message, text("Password required"), prompt.password, answer,
                                 prompt.error, text("Open"));
        });
        if (input.escape || input.backdrop_click) answer = kPasswordCancelled;
        if (answer == kPasswordConfirmed)
            desktop_ui::finish_password_prompt(state, std::string(prompt.password));
        else if (answer == kPasswordCancelled)
            desktop_ui::finish_password_prompt(state, std::nullopt);
        return;
    }
    if (state.permissions_prompt) {
        auto& prompt = *state.permissions_prompt;
        std::uint8_t answer = kNoAnswer;
        const std::string message = fill_placeholders(
            tr("\xE2\x80\x9C{name}\xE2\x80\x9D has security restrictions. Enter its permissions "
               "password to lift them."),
            {{"name", prompt.name}});
        const auto input = draw_dialog_card("unlock", text("Permissions password"), 400, [&] {
            password_prompt_body(message, text("Permissions password"), prompt.password, answer,
                                 prompt.error, text("Unlock"));
        });
        if (input.escape || input.backdrop_click) answer = kPasswordCancelled;
        if (answer == kPasswordConfirmed)
            desktop_ui::finish_permissions_prompt(state, std::string(prompt.password));
        else if (answer == kPasswordCancelled)
            desktop_ui::finish_permissions_prompt(state, std::nullopt);
        return;
    }
    if (state.close_prompt) {
        const auto& tab = state.close_prompt->tab;
        std::string name;
        if (tab && *tab < state.tabs.size()) {
            if (const auto* doc = desktop_ui::session_document(state, state.tabs[*tab].doc_id))
                name = doc->name;
        } else {
            for (const auto& t : state.tabs) {
                const auto* doc = desktop_ui::session_document(state, t.doc_id);
                if (doc != nullptr && doc->modified) {
                    name = doc->name;
                    break;
                }
            }
        }
        std::uint8_t answer = kNoAnswer;
        const auto input = draw_dialog_card("save_prompt", text("Save changes?"), 420,
                                            [&] { unsaved_changes_body(name, answer); });
        if (input.escape || input.backdrop_click) answer = 2;
        if (answer != kNoAnswer) state.close_prompt->answer = answer;
        return;
    }
    model::take_chosen_images(state);
    const auto open = model::open_dialog_of(state);
    if (!open) {
        model::drop_dialog_working_copies(state, std::nullopt, false);
        return;
    }
    if (open->kind == DialogKind::Properties) model::refresh_properties_copies(state);
    const auto spec = model::dialog_spec(open->kind);
    DialogRequests requests = model::empty_requests(*open);
    ModalInput input;
    if (!spec.drawn_by_hub) {
        // Kinds with windows of their own that this build does not have yet
        // still show a card that closes, so their modal state never outlives
        // what the user sees.
        input = draw_dialog_card("dialog", text("Not available yet"), 420, [&] {
            heading(text("Not available yet"));
            unavailable_dialog(requests);
        });
    } else {
        const std::string title(model::dialog_heading(open->kind, open->detail));
        input = draw_dialog_card("dialog",
                                 title.empty()
                                     ? std::string(desktop_ui::debug_form(open->kind, open->detail))
                                     : text(title),
                                 spec.width, [&] { draw_dialog_hub(state, *open, requests); });
    }
    model::finish_dialog_frame(state, *open, requests, input);
}

}  // namespace ui_imgui::dialogs
