#include "desktop-ui/app/app_state.h"
#include "desktop-ui/canvas/tool_kind.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/dialogs/dialog_host.h"
#include "desktop-ui/dialogs/page_jobs.h"

namespace desktop_ui {

void request_tab_action(AppState& state, PendingTabAction action) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return;
    state.commands.tab_actions[state.tabs[*state.active_tab].doc_id] = std::move(action);
}

bool run_pending_tab_action(AppState& state, DocumentService& documents) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return true;
    const std::size_t tab = *state.active_tab;
    const bool committed = commit_text_edit(state, documents, tab);
    if (!committed) state.queued_commands.clear();
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return committed;
    const DocId doc = state.tabs[*state.active_tab].doc_id;
    auto found = state.commands.tab_actions.find(doc);
    if (found == state.commands.tab_actions.end()) return committed;
    const PendingTabAction action = std::move(found->second);
    state.commands.tab_actions.erase(found);

    auto leave_enhancement = [&] {
        if (state.quick_tool == static_cast<std::uint8_t>(ToolKind::EnhanceCamera)) {
            state.quick_tool = static_cast<std::uint8_t>(ToolKind::Select);
            state.quick_tool_detail = 0;
        }
    };
    switch (action.code) {
        case kInsertPagesDefault:
            insert_pages_default(state);
            break;
        case kInsertPagesAt:
            insert_pages_from_file(state, InsertPlace::GridGap, action.page);
            break;
        case kSaveTab: {
            auto host = app_document_host(state, documents);
            save_command(*host, *state.active_tab, SaveMode::Save);
            break;
        }
        case kOpenSplit:
            state.dialog = DialogKind::Split;
            state.dialog_detail = 0;
            break;
        case kOpenExtract:
            dialogs::open_dialog(state, DialogKind::Extract);
            break;
        case kReplacePages:
            dialogs::choose_replacement_file(state);
            break;
        case kCopyPages:
            copy_pages(state, documents, action.argument != 0);
            break;
        case kPastePages:
            paste_pages(state, documents);
            break;
        case kLeaveEnhancement:
            leave_enhancement();
            break;
        case kLeaveAndRun:
            leave_enhancement();
            run_command(state, documents, action.command);
            break;
        default:
            // The camera enhancement's first run, quarter turns and re-runs
            // belong to a tool this program does not have yet.
            break;
    }
    return committed;
}

}  // namespace desktop_ui
