#include "desktop-ui/commands/save_close.h"

#include <algorithm>
#include <filesystem>

namespace desktop_ui {
namespace {

std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string file_name_of(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().string();
    return name.empty() ? path : name;
}

std::optional<std::size_t> first_unsaved_tab(const DocumentHost& host) {
    for (std::size_t i = 0; i < host.tab_count(); ++i) {
        if (tab_has_unsaved_changes(host, i)) return i;
    }
    return std::nullopt;
}

void show_picker_refusal(DocumentHost& host, PickerStart start) {
    if (start == PickerStart::Busy)
        host.status("Another file dialog is still open. Finish with it first.");
    if (start == PickerStart::Failed)
        host.status("Couldn't show the file picker. Please try again.");
}

// After one document of a close-all or quit was handled: ask about the next.
void continue_sequence(DocumentHost& host, CloseKind kind) {
    CloseState& state = host.close_state();
    if (kind == CloseKind::CloseDocument || state.pending) return;
    if (first_unsaved_tab(host)) {
        state.pending = PendingClose{kind, 0};
        return;
    }
    if (kind == CloseKind::Quit) {
        state.close_allowed = true;
        host.allow_window_close();
    }
}

}  // namespace

bool in_mail_attachment_cache(std::string_view path) {
    std::string p = lower_ascii(path);
    std::replace(p.begin(), p.end(), '\\', '/');
    return p.find("/inetcache/content.outlook/") != std::string::npos ||
           p.find("/temporary internet files/content.outlook/") != std::string::npos ||
           p.find("/microsoft.outlookforwindows") != std::string::npos;
}

std::string default_save_name(std::string_view name) {
    const std::string lower = lower_ascii(name);
    if (lower.size() >= 4 && lower.ends_with(".pdf")) return std::string(name);
    return std::string(name) + ".pdf";
}

std::optional<std::size_t> tab_of_document(const DocumentHost& host, DocId doc) {
    for (std::size_t i = 0; i < host.tab_count(); ++i) {
        if (host.tab_document(i) == doc) return i;
    }
    return std::nullopt;
}

bool save_document_to(DocumentHost& host, DocId doc, const std::string& path) {
    if (!host.commit_document_edits(doc)) return false;
    if (!host.prepare_for_save(doc)) return false;
    const auto info = host.document_info(doc);
    if (!info) {
        host.status("The document was closed before it could be saved.");
        return false;
    }
    // The document itself is left alone until the file is safely written: a
    // failed write keeps it modified, with its content unchanged.
    auto bytes = host.save_incremental(doc);
    if (!bytes) {
        host.status("Couldn't save {name}: {e}", {{"name", info->name}, {"e", bytes.error()}});
        return false;
    }
    if (auto written = host.write_file(path, *bytes); !written) {
        host.status("Couldn't save {name}: {e}", {{"name", path}, {"e", written.error()}});
        return false;
    }
    if (auto reopened = host.reopen_saved(doc, path, *bytes); !reopened) {
        host.after_write(doc, path);
        host.status("Saved, but reopening failed: {e}", {{"e", reopened.error()}});
        return false;
    }
    host.after_save(doc, path);
    host.status("Saved {name}", {{"name", file_name_of(path)}});
    return true;
}

void ask_path_and_save(DocumentHost& host, DocId doc,
                       std::function<void(DocumentHost&, bool)> then) {
    const auto info = host.document_info(doc);
    if (!info) return;
    const PickerStart start =
        host.start_save_picker(doc, default_save_name(info->name),
                               [doc, then](DocumentHost& later, std::optional<std::string> path) {
                                   if (!path)
                                       return;  // cancelled: nothing changes, nothing is said
                                   const bool saved = save_document_to(later, doc, *path);
                                   if (then) then(later, saved);
                               });
    show_picker_refusal(host, start);
}

bool save_command(DocumentHost& host, std::size_t tab, SaveMode mode) {
    if (tab >= host.tab_count()) return false;
    const DocId doc = host.tab_document(tab);
    if (!host.commit_document_edits(doc)) return false;
    const auto info = host.document_info(doc);
    if (!info) return false;
    if (mode == SaveMode::Save && info->path && !in_mail_attachment_cache(*info->path)) {
        return save_document_to(host, doc, *info->path);
    }
    ask_path_and_save(host, doc);
    return false;
}

bool tab_has_unsaved_changes(const DocumentHost& host, std::size_t tab) {
    if (tab >= host.tab_count()) return false;
    const auto info = host.document_info(host.tab_document(tab));
    if (!info) return false;
    return info->modified || host.tab_has_pending_work(tab);
}

void close_command(DocumentHost& host, std::size_t tab) {
    if (tab >= host.tab_count()) return;
    if (tab_has_unsaved_changes(host, tab)) {
        host.close_state().pending = PendingClose{CloseKind::CloseDocument, host.tab_document(tab)};
        return;
    }
    host.close_tab(tab);
}

void close_all_command(DocumentHost& host) {
    for (std::size_t i = host.tab_count(); i-- > 0;) {
        if (!tab_has_unsaved_changes(host, i)) host.close_tab(i);
    }
    if (first_unsaved_tab(host)) {
        CloseState& state = host.close_state();
        const DocId keep = state.pending ? state.pending->document : 0;
        state.pending = PendingClose{CloseKind::CloseAll, keep};
    }
}

void quit_command(DocumentHost& host) {
    CloseState& state = host.close_state();
    if (first_unsaved_tab(host)) {
        state.pending = PendingClose{CloseKind::Quit, 0};
        state.last_session_taken = false;
        return;
    }
    state.close_allowed = true;
    host.allow_window_close();
}

void close_and_continue(DocumentHost& host, std::size_t tab, PendingClose request) {
    if (tab < host.tab_count()) host.close_tab(tab);
    continue_sequence(host, request.kind);
}

void answer_unsaved_prompt(DocumentHost& host, UnsavedAnswer answer) {
    CloseState& state = host.close_state();
    if (!state.pending) return;
    const PendingClose request = *state.pending;
    state.pending.reset();

    std::optional<std::size_t> target;
    if (request.kind == CloseKind::CloseDocument) {
        target = tab_of_document(host, request.document);
        if (!target) return;
    } else {
        target = first_unsaved_tab(host);
        if (!target) {
            if (request.kind == CloseKind::Quit) {
                state.close_allowed = true;
                host.allow_window_close();
            }
            return;
        }
    }

    if (request.kind == CloseKind::Quit) {
        if (answer == UnsavedAnswer::Cancel) {
            host.drop_last_session();
            state.last_session_taken = false;
        } else if (!state.last_session_taken) {
            host.take_last_session();
            state.last_session_taken = true;
        }
    }

    switch (answer) {
        case UnsavedAnswer::Cancel:
            return;
        case UnsavedAnswer::DontSave:
            host.close_tab(*target);
            continue_sequence(host, request.kind);
            return;
        case UnsavedAnswer::Save:
            break;
    }

    host.activate_tab(*target);
    const DocId doc = host.tab_document(*target);
    if (!host.commit_document_edits(doc)) return;  // the sequence ends; the reason is shown
    const auto info = host.document_info(doc);
    if (!info) return;
    if (info->path && !in_mail_attachment_cache(*info->path)) {
        if (!save_document_to(host, doc, *info->path)) return;
        if (const auto tab = tab_of_document(host, doc)) close_and_continue(host, *tab, request);
        return;
    }
    ask_path_and_save(host, doc, [doc, request](DocumentHost& later, bool saved) {
        if (!saved) return;
        if (const auto tab = tab_of_document(later, doc)) close_and_continue(later, *tab, request);
    });
}

}  // namespace desktop_ui
