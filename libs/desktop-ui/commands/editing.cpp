#include <algorithm>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/edit_refresh.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/operation_label.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/render_cache.h"
#include "desktop-ui/view/view_selection.h"
#include "engine/document_commit.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

std::vector<view::ViewPage> view_pages_of(const kv::engine::OpenDocument& doc) {
    std::vector<view::ViewPage> pages;
    pages.reserve(doc.inspection.pages.size());
    for (const auto& p : doc.inspection.pages) {
        view::ViewPage page;
        page.page_box = p.box;
        page.width = p.size[0];
        page.height = p.size[1];
        page.rotation = p.rotation;
        pages.push_back(page);
    }
    return pages;
}

std::vector<FieldState> field_states(const std::vector<kv::render::FieldEntry>& fields) {
    std::vector<FieldState> out;
    for (const auto& f : fields) {
        auto it = std::find_if(out.begin(), out.end(),
                               [&](const FieldState& s) { return s.name == f.name; });
        if (it == out.end()) {
            out.push_back({f.name, {}, {}, {}});
            it = out.end() - 1;
        }
        it->values.push_back(f.value.value_or(""));
        it->widget_pages.push_back(f.page);
        it->rest += std::to_string(static_cast<int>(f.kind)) + "|" + f.tooltip.value_or("") + "|" +
                    (f.has_actions ? "1" : "0") + ";";
        if (f.rect) {
            for (const float v : *f.rect) it->rest += std::to_string(v) + ",";
        }
    }
    return out;
}

std::string label_text(const kv::engine::OperationLabel& label) {
    return undo_label_text(UndoEntry{label.template_text, label.value});
}

view::DocView* tab_at(AppState& state, std::size_t tab) {
    return tab < state.tabs.size() ? &state.tabs[tab] : nullptr;
}

std::string page_count_text(std::uint64_t n) {
    if (n == 1) return std::string(tr("1 page"));
    return fill_placeholders(tr("{n} pages"), {{"n", std::to_string(n)}});
}

// The selected pages in ascending order, else the current page alone.
std::vector<std::uint64_t> page_selection(const view::DocView& view) {
    if (!view.selected_pages.empty())
        return {view.selected_pages.begin(), view.selected_pages.end()};
    return {view.current_page};
}

}  // namespace

void command_status(AppState& state, std::string_view english,
                    const std::vector<std::pair<std::string, std::string>>& values) {
    Placeholders filled;
    for (const auto& [k, v] : values) filled.emplace_back(k, v);
    state.status = fill_placeholders(tr(english), filled);
    state.status_age = 0.0;
}

bool reload_view_pages(AppState& state, view::DocView& view) {
    const kv::engine::OpenDocument* doc = session_document(state, view.doc_id);
    if (doc == nullptr) return false;
    view::set_view_pages(view, view_pages_of(*doc));
    return true;
}

bool apply_edit(AppState& state, DocumentService& documents, DocumentEdit edit) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return false;
    const DocId id = state.tabs[*state.active_tab].doc_id;
    const kv::engine::OperationLabel label = kv::engine::operation_undo_label(edit);

    std::optional<std::vector<FieldState>> fields_before;
    std::uint64_t pages_before = 0;
    bool xfa_before = false;
    if (const kv::engine::OpenDocument* doc = session_document(state, id)) {
        fields_before = field_states(doc->inspection.fields);
        pages_before = doc->inspection.pages.size();
        xfa_before = doc->xfa_layout.has_value();
    }

    if (auto applied = documents.apply(id, edit); !applied) {
        std::string e = applied.error();
        if (label.template_text == "Move object" || label.template_text == "Move objects") {
            e = std::string(tr(move_failure_sentence(e)));
        }
        command_status(state, "{label} failed: {e}", {{"label", label_text(label)}, {"e", e}});
        return false;
    }

    kv::engine::OpenDocument* doc = session_document(state, id);
    if (doc == nullptr || !state.active_tab || *state.active_tab >= state.tabs.size()) return true;
    view::DocView& view = state.tabs[*state.active_tab];
    const std::uint64_t pages_after = doc->inspection.pages.size();

    switch (refresh_scope(label.template_text)) {
        case RefreshScope::OnePage:
            if (const auto page = edited_page(edit)) {
                view::invalidate_page(view, *page);
                break;
            }
            reload_view_pages(state, view);
            break;
        case RefreshScope::Fields:
            if (fields_before && pages_before == pages_after && !xfa_before && !doc->xfa_layout) {
                const FieldRefresh refresh =
                    field_refresh(*fields_before, field_states(doc->inspection.fields));
                for (const std::uint64_t page : refresh.pages) view::invalidate_page(view, page);
                for (const auto& [name, page] : refresh.changed)
                    view.changed_fields[page].insert(name);
                break;
            }
            reload_view_pages(state, view);
            break;
        case RefreshScope::Reload:
            reload_view_pages(state, view);
            break;
    }
    if (auto selection = selection_after_edit(edit, pages_after))
        view::select_pages(view, *selection);
    if (label.template_text == "Delete comment") view.selected_comment.reset();
    return true;
}

bool commit_text_edit(AppState& state, DocumentService& documents, std::size_t tab) {
    view::DocView* view = tab_at(state, tab);
    if (view == nullptr || !view->pending_edit) return true;
    DocumentEdit edit = std::move(*view->pending_edit);
    view->pending_edit.reset();
    // The edit goes to the document of this tab: make it the active one for
    // the duration of the apply.
    const std::optional<std::size_t> was_active = state.active_tab;
    state.active_tab = tab;
    const bool applied = apply_edit(state, documents, std::move(edit));
    if (was_active && *was_active < state.tabs.size()) state.active_tab = was_active;
    // A refused edit cannot be applied later either; whoever asked for the
    // commit (save, quit, a whole-document command) stops instead of going on
    // as if the change were in the document.
    return applied;
}

bool commit_active_tab_edits(AppState& state, DocumentService& documents) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return true;
    return commit_text_edit(state, documents, *state.active_tab);
}

bool commit_document_edits(AppState& state, DocumentService& documents, DocId doc) {
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        if (state.tabs[i].doc_id != doc) continue;
        if (!state.tabs[i].pending_edit) return true;
        state.active_tab = i;
        return commit_active_tab_edits(state, documents);
    }
    return true;
}

void undo_redo(AppState& state, DocumentService& documents, bool undo) {
    view::DocView* view = active_view(state);
    if (view == nullptr) return;
    auto done = undo ? documents.undo(view->doc_id) : documents.redo(view->doc_id);
    if (!done) {
        state.status = done.error();  // the session's own words, as they are
        state.status_age = 0.0;
        return;
    }
    view = active_view(state);
    if (view == nullptr) return;
    reload_view_pages(state, *view);
    view::reset_render_cache(*view);
    view->selected_comment.reset();
    command_status(state, undo ? "Undid {label}" : "Redid {label}", {{"label", label_text(*done)}});
}

void revert_to_saved(AppState& state, DocumentService& documents) {
    view::DocView* view = active_view(state);
    if (view == nullptr) return;
    if (auto done = documents.revert(view->doc_id); !done) {
        state.status = done.error();
        state.status_age = 0.0;
        return;
    }
    view = active_view(state);
    if (view == nullptr) return;
    reload_view_pages(state, *view);
    view->pending_edit.reset();
    view->changed_fields.clear();
    command_status(state, "Reverted to the last saved version");
}

void copy_pages(AppState& state, DocumentService& documents, bool cut) {
    if (!commit_active_tab_edits(state, documents)) return;
    view::DocView* view = active_view(state);
    if (view == nullptr) return;
    const kv::engine::OpenDocument* doc = session_document(state, view->doc_id);
    if (doc == nullptr) return;
    const std::vector<std::uint64_t> pages = page_selection(*view);
    if (cut && pages.size() >= doc->inspection.pages.size()) {
        command_status(state, "A document needs at least one page: copy instead");
        return;
    }
    state.commands.page_clipboard.reset();
    state.commands.page_clipboard = PageClipboard{doc->name, pages, doc->bytes, view->doc_id,
                                                  kv::engine::object_layer_password(*doc)};
    if (cut) {
        DocumentEdit del;
        del.kind = EditKind::DeletePages;
        del.pages = pages;
        if (!apply_edit(state, documents, std::move(del))) return;
    }
    command_status(state, cut ? "Cut {what}" : "Copied {what}",
                   {{"what", page_count_text(pages.size())}});
}

void paste_pages(AppState& state, DocumentService& documents) {
    if (!state.commands.page_clipboard) {
        command_status(state, "Copy or cut pages first");
        return;
    }
    view::DocView* view = active_view(state);
    if (view == nullptr) return;
    const PageClipboard& clip = *state.commands.page_clipboard;
    const std::uint64_t at =
        (view->selected_pages.empty() ? view->current_page : *view->selected_pages.rbegin()) + 1;
    // The pages come from the bytes taken at copy time, also when pasting
    // into the same document: a cut or any later edit has changed the pages
    // the indexes named, and the copies go where the user pastes, not next to
    // their originals.
    DocumentEdit paste;
    paste.kind = EditKind::InsertPagesFrom;
    paste.name = clip.source_name;
    paste.other_bytes = clip.source_bytes;
    paste.other_password = clip.source_password;
    paste.other_pages = clip.pages;
    paste.pages = clip.pages;
    paste.target = at;
    const std::uint64_t count = clip.pages.size();
    if (!apply_edit(state, documents, std::move(paste))) return;
    view = active_view(state);
    if (view == nullptr) return;
    std::vector<std::uint64_t> pasted;
    for (std::uint64_t i = 0; i < count; ++i) pasted.push_back(at + i);
    view::select_pages(*view, pasted);
}

}  // namespace desktop_ui
