#include "desktop-ui/app/central_view.h"

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

CentralFacts central_facts(const AppState& state, bool reading_layout) {
    CentralFacts facts;
    facts.reading_layout = reading_layout;
    facts.document_tab_current =
        state.active_tab && *state.active_tab < state.tabs.size() &&
        find_app_document(state, state.tabs[*state.active_tab].doc_id) != nullptr;
    facts.combine_open = state.combine_open;
    facts.combine_shown = state.combine_showing;
    return facts;
}

CentralFill central_view(const CentralFacts& facts) {
    if (!facts.reading_layout) return CentralFill::DockWorkspace;
    if (facts.document_tab_current) return CentralFill::DocumentTab;
    if (facts.combine_open && facts.combine_shown) return CentralFill::CombineFiles;
    return CentralFill::Home;
}

CentralFill document_only_view(const CentralFacts& facts) {
    return facts.document_tab_current ? CentralFill::DocumentTab : CentralFill::Nothing;
}

SidePanelLayout reading_side_panel(bool right_to_left) {
    return right_to_left ? SidePanelLayout::RightAlignedChild : SidePanelLayout::Direct;
}

}  // namespace desktop_ui
