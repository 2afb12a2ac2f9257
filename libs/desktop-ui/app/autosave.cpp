#include "desktop-ui/app/autosave.h"

#include "desktop-ui/view/autosave.h"

namespace desktop_ui {

bool tab_has_unsaved_work(const AppState& state, std::size_t tab) {
    if (state.hooks.tab_has_unsaved_work) return state.hooks.tab_has_unsaved_work(state, tab);
    if (tab >= state.tabs.size()) return false;
    const auto* doc = engine_document(state, state.tabs[tab].doc_id);
    return doc && doc->modified;
}

bool any_unsaved_work(const AppState& state) {
    for (std::size_t i = 0; i < state.tabs.size(); ++i) {
        if (tab_has_unsaved_work(state, i)) return true;
    }
    return false;
}

void clear_session_recovery(AppState& state) {
    view::drop_all_recovery_snapshots(state, any_unsaved_work(state));
}

}  // namespace desktop_ui
