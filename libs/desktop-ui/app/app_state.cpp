#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

AppDocument* find_app_document(AppState& state, DocId id) {
    for (auto& document : state.documents) {
        if (document.id == id) return &document;
    }
    return nullptr;
}

const AppDocument* find_app_document(const AppState& state, DocId id) {
    for (const auto& document : state.documents) {
        if (document.id == id) return &document;
    }
    return nullptr;
}

DocView* active_view(AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return nullptr;
    return &state.tabs[*state.active_tab];
}

AppDocument* active_document(AppState& state) {
    const auto* view = active_view(state);
    return view ? find_app_document(state, view->doc_id) : nullptr;
}

kv::engine::OpenDocument* engine_document(AppState& state, DocId id) {
    auto* app = find_app_document(state, id);
    return app ? &app->doc : nullptr;
}

const kv::engine::OpenDocument* engine_document(const AppState& state, DocId id) {
    const auto* app = find_app_document(state, id);
    return app ? &app->doc : nullptr;
}

DocId allocate_doc_id(AppState& state) {
    return ++state.next_doc_id;
}

bool modal_state_present(const AppState& state) {
    return state.dialog || state.password_prompt || state.close_prompt ||
           state.permissions_prompt || state.link_prompt || state.remote_link_prompt ||
           state.update_window_open;
}

}  // namespace desktop_ui
