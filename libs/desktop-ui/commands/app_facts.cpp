#include "desktop-ui/commands/app_facts.h"

#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/commands/document_service.h"

namespace desktop_ui {

menus::CommandFacts app_command_facts(const AppState& state) {
    menus::CommandFacts facts;
    const bool tab = state.active_tab && *state.active_tab < state.tabs.size();
    facts.combine_page_current = !tab && state.combine_open && state.combine_showing;
    if (!tab) return facts;
    const view::DocView& v = state.tabs[*state.active_tab];
    facts.two_page_layout = v.layout == PageLayoutKind::TwoUp;
    if (const kv::engine::OpenDocument* doc = session_document(state, v.doc_id)) {
        facts.document = facts_of(*doc);
        if (!doc->undo.empty()) facts.newest_undo = doc->undo.back().label.text;
        if (!doc->redo.empty()) facts.newest_redo = doc->redo.back().label.text;
    }
    return facts;
}

}  // namespace desktop_ui
