#include "desktop-ui/commands/command_hooks.h"

#include "desktop-ui/app/app_hooks.h"
#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/frame/frame_context.h"
#include "desktop-ui/panels/view_shortcuts.h"

namespace desktop_ui {
namespace {

bool tab_unsaved(const AppState& state, std::size_t tab) {
    if (tab >= state.tabs.size()) return false;
    const kv::engine::OpenDocument* doc = session_document(state, state.tabs[tab].doc_id);
    if (doc == nullptr) return false;
    if (doc->modified || state.tabs[tab].pending_edit) return true;
    // Text typed in an open in-place editor counts as unsaved work.
    const bool active = state.active_tab && *state.active_tab == tab;
    return active && state.hooks.in_place_edit_open && state.hooks.in_place_edit_open(state, tab);
}

}  // namespace

void show_close_request(AppState& state) {
    const auto& pending = state.commands.closing.pending;
    if (!pending) {
        state.close_prompt.reset();
        return;
    }
    ClosePrompt prompt;
    if (pending->kind == CloseKind::CloseDocument) {
        for (std::size_t i = 0; i < state.tabs.size(); ++i) {
            if (state.tabs[i].doc_id == pending->document) prompt.tab = i;
        }
    }
    state.close_prompt = prompt;
}

void install_command_hooks(AppState& state) {
    state.commands.open_path = [](AppState& later, const std::string& path) {
        open_document_path(later, path);
    };
    AppHooks& hooks = state.hooks;
    hooks.run_command = [](AppState& state, std::string_view id) {
        auto documents = engine_document_service(state);
        run_command(state, *documents, id);
        show_close_request(state);
    };
    // The document view's fixed keys (scrolling, page flips, zoom) for the
    // active tab, after the command shortcuts had theirs.
    if (!hooks.active_tab_keys) hooks.active_tab_keys = active_tab_view_keys;
    hooks.tab_has_unsaved_work = [](const AppState& state, std::size_t tab) {
        return tab_unsaved(state, tab);
    };
    // The active tab's pending edit is committed, then the action a page
    // menu or toolbar left for after the frame runs.
    hooks.end_active_edit_mode = [](AppState& state) {
        auto documents = engine_document_service(state);
        return run_pending_tab_action(state, *documents);
    };
    hooks.answer_close_prompt = [](AppState& state, FrameContext& ctx, int answer) {
        // A prompt the frame raised itself (the window is closing) starts a
        // quit sequence.
        if (!state.commands.closing.pending && state.close_prompt) {
            state.commands.closing.pending =
                state.close_prompt->tab && *state.close_prompt->tab < state.tabs.size()
                    ? PendingClose{CloseKind::CloseDocument,
                                   state.tabs[*state.close_prompt->tab].doc_id}
                    : PendingClose{CloseKind::Quit, 0};
        }
        auto documents = engine_document_service(state);
        auto host = app_document_host(state, *documents);
        answer_unsaved_prompt(*host, answer == 0   ? UnsavedAnswer::DontSave
                                     : answer == 1 ? UnsavedAnswer::Save
                                                   : UnsavedAnswer::Cancel);
        show_close_request(state);
        if (state.commands.closing.close_allowed) {
            state.commands.closing.close_allowed = false;
            state.close_confirmed = true;
            ctx.close_window();
        }
    };
}

}  // namespace desktop_ui
