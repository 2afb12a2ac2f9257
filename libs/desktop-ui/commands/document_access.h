#pragma once
// Where the command layer finds an open document's session record: the one
// place that knows how the application state keeps them.

#include <utility>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "engine/session.h"

namespace desktop_ui {

inline kv::engine::OpenDocument* session_document(AppState& state, DocId id) {
    AppDocument* record = find_app_document(state, id);
    return record == nullptr ? nullptr : &record->doc;
}

inline const kv::engine::OpenDocument* session_document(const AppState& state, DocId id) {
    const AppDocument* record = find_app_document(state, id);
    return record == nullptr ? nullptr : &record->doc;
}

// The active tab's document; null without an active tab or document.
inline kv::engine::OpenDocument* active_session_document(AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return nullptr;
    return session_document(state, state.tabs[*state.active_tab].doc_id);
}

// Every open document with its id, in the order they were opened.
inline std::vector<std::pair<DocId, const kv::engine::OpenDocument*>> all_session_documents(
    const AppState& state) {
    std::vector<std::pair<DocId, const kv::engine::OpenDocument*>> out;
    for (const auto& record : state.documents) out.emplace_back(record.id, &record.doc);
    return out;
}

// Adopts a document opened elsewhere under the id.
inline void adopt_session_document(AppState& state, DocId id, kv::engine::OpenDocument document) {
    document.id = id;
    AppDocument record;
    record.id = id;
    record.doc = std::move(document);
    state.documents.push_back(std::move(record));
}

// Forgets a document that no tab shows any more.
inline void close_session_document(AppState& state, DocId id) {
    std::erase_if(state.documents, [&](const AppDocument& d) { return d.id == id; });
}

}  // namespace desktop_ui
