#include "ui-imgui/comments/comments_panel.h"

#include <imgui.h>

#include <string>

#include "desktop-ui/translate.h"
#include "ui-imgui/look/font_plan.h"
#include "ui-imgui/look/theme.h"
#include "ui-imgui/look/widgets.h"
#include "ui-imgui/panels/panel_rows.h"

namespace ui_imgui::comments {

namespace cm = desktop_ui::comments;

namespace {

std::string text_of(std::string_view english) {
    return std::string(desktop_ui::tr(english));
}

void card_menu(const cm::CommentCard& card, bool editable, const std::string& author,
               CommentsPanelMemory& memory, desktop_ui::view::DocView& view,
               CommentsPanelOutcome& out) {
    const auto& c = *card.comment;
    const cm::CommentKey key = cm::key_of(c);
    if (!ImGui::BeginPopup("card-menu")) return;
    if (panels::recorded_menu_item(std::string(desktop_ui::tr_ctx("comment menu", "Edit")))) {
        memory.editing = key;
        memory.edit_text = c.contents.value_or("");
    }
    if (ImGui::BeginMenu(text_of("Set status").c_str(), editable)) {
        for (const auto& choice : cm::review_choices()) {
            if (panels::recorded_menu_item(text_of(choice.label)))
                out.edit = cm::review_state_edit(key, choice.status, author);
        }
        ImGui::EndMenu();
    }
    if (panels::recorded_menu_item(
            text_of(card.marked ? "Remove checkmark" : "Mark with checkmark")))
        out.edit = cm::checkmark_edit(key, !card.marked, author);
    if (panels::recorded_menu_item(text_of("Copy text")))
        ImGui::SetClipboardText(c.contents.value_or("").c_str());
    if (panels::recorded_menu_item(text_of("Properties\xE2\x80\xA6"))) out.properties = key;
    ImGui::Separator();
    if (!c.locked || !editable) {
        if (panels::recorded_menu_item(text_of("Delete")) && editable) {
            if (view.selected_comment && view.selected_comment->page == key.page &&
                view.selected_comment->annotation == key.annotation)
                view.selected_comment.reset();
            out.edit = cm::delete_comment_edit(key);
        }
    }
    ImGui::EndPopup();
}

void draw_card(const cm::CommentCard& card, bool editable, const std::string& author,
               CommentsPanelMemory& memory, desktop_ui::view::DocView& view,
               CommentsPanelOutcome& out, const look::ThemePalette& pal) {
    const auto& c = *card.comment;
    const cm::CommentKey key = cm::key_of(c);
    const bool selected = view.selected_comment && view.selected_comment->page == key.page &&
                          view.selected_comment->annotation == key.annotation;
    ImGui::PushID(static_cast<int>(key.page * 100003 + key.annotation));
    panels::card_begin(8);
    const ImVec2 top = ImGui::GetCursorScreenPos();
    const std::string who = c.author && !c.author->empty() ? *c.author : text_of("Unknown author");
    panels::styled_label(who, look::kProportional, 12.5f, pal.text);
    if (c.modified) {
        ImGui::SameLine();
        panels::styled_label(*c.modified, look::kProportional, 11, pal.text_muted);
    }
    ImGui::SameLine(ImGui::GetContentRegionMax().x - 30);
    if (look::accent_button("...", false)) ImGui::OpenPopup("card-menu");
    card_menu(card, editable, author, memory, view, out);

    const bool editing = memory.editing && *memory.editing == key;
    if (editing) {
        look::text_field("comment-edit", memory.edit_text, {false, true, -1});
        if (look::accent_button(text_of("Save"), true)) {
            out.edit = cm::comment_contents_edit(key, memory.edit_text);
            memory.editing.reset();
        }
        ImGui::SameLine();
        if (look::accent_button(text_of("Cancel"), false)) memory.editing.reset();
    } else if (c.contents && !c.contents->empty()) {
        panels::styled_label(*c.contents, look::kProportional, 13, pal.text, true);
    }
    if (card.review_state)
        panels::styled_label(text_of(*card.review_state), look::kProportional, 11.5f,
                             pal.text_secondary);
    if (card.marked)
        panels::styled_label(text_of("Checked"), look::kProportional, 11.5f, pal.accent);
    for (const auto* reply : card.replies) {
        ImGui::Indent(14);
        const std::string name =
            reply->author && !reply->author->empty() ? *reply->author : text_of("Reply");
        panels::styled_label(name, look::kProportional, 12, pal.text);
        if (reply->contents)
            panels::styled_label(*reply->contents, look::kProportional, 12.5f, pal.text, true);
        ImGui::Unindent(14);
    }
    if (selected && editable) {
        look::text_field("reply-box", memory.reply_draft, {false, false, -1});
        const bool can_post = !memory.reply_draft.empty();
        if (!can_post) ImGui::BeginDisabled();
        if (look::accent_button(text_of("Post"), true) && can_post) {
            if (auto e = cm::reply_edit(key, memory.reply_draft, author)) {
                out.edit = std::move(*e);
                memory.reply_draft.clear();
            }
        }
        if (!can_post) ImGui::EndDisabled();
    }
    const ImVec2 bottom = ImGui::GetCursorScreenPos();
    // A click on the card's free area selects the comment and shows its page.
    const ImRect area(top, {top.x + ImGui::GetContentRegionAvail().x - 34, bottom.y});
    if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) && area.Contains(ImGui::GetIO().MousePos) &&
        ImGui::IsWindowHovered()) {
        view.selected_comment = desktop_ui::view::SelectedComment{key.page, key.annotation};
        out.go_to_page = key.page;
    }
    panels::card_end(selected ? pal.accent_soft : pal.card_bg, selected ? pal.accent : pal.border,
                     8, 8);
    ImGui::Dummy({0, 4});
    ImGui::PopID();
}

}  // namespace

CommentsPanelOutcome comments_panel_body(desktop_ui::view::DocView& view,
                                         const kv::render::DocumentStructure& structure,
                                         bool editable, const std::string& author,
                                         CommentsPanelMemory& memory) {
    CommentsPanelOutcome out;
    const look::ThemePalette pal = look::current_theme();
    look::text_field("comment-search", memory.search, {false, false, -1});
    if (memory.search.empty()) {
        const ImVec2 min = ImGui::GetItemRectMin();
        ImGui::GetWindowDrawList()->AddText({min.x + 6, min.y + 4},
                                            ImGui::GetColorU32(ImGuiCol_TextDisabled),
                                            text_of("Search comments").c_str());
    }
    memory.filter.search =
        memory.search.empty() ? std::nullopt : std::optional<std::string>(memory.search);
    const auto rows = cm::comment_panel_rows(structure.comments, memory.filter);
    if (rows.no_comments) {
        ImGui::Dummy({0, 30});
        panels::styled_label(text_of("No comments yet."), look::kProportional, 13, pal.text);
        if (editable)
            panels::styled_label(text_of("Pick a tool in the quick bar, or type above."),
                                 look::kProportional, 11.5f, pal.text_muted);
        return out;
    }
    if (rows.none_match) {
        ImGui::Dummy({0, 30});
        panels::styled_label(text_of("No comments match."), look::kProportional, 13, pal.text);
        return out;
    }
    for (const auto& row : rows.rows) {
        if (const auto* header = std::get_if<cm::PageHeader>(&row)) {
            ImGui::Dummy({0, 6});
            std::string label = text_of("Page {label}");
            const std::string number = std::to_string(header->page + 1);
            if (const auto at = label.find("{label}"); at != std::string::npos) {
                label.replace(at, 7, number);
            } else {
                label += " " + number;
            }
            panels::styled_label(label, look::kProportional, 12.5f, pal.text);
            ImGui::SameLine(ImGui::GetContentRegionMax().x - 20);
            panels::styled_label(std::to_string(header->count), look::kProportional, 12,
                                 pal.text_muted);
            ImGui::Dummy({0, 2});
            continue;
        }
        draw_card(std::get<cm::CommentCard>(row), editable, author, memory, view, out, pal);
    }
    return out;
}

}  // namespace ui_imgui::comments
