#pragma once
// Where the command layer finds an open document's session record: the one
// place that knows how the application state keeps them. The state holds
// the engine's session (each document's record under its id); a state that
// still keeps the record inside its own document entry is read the same way.

#include <utility>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "engine/session.h"

namespace desktop_ui {
namespace detail {

template <typename State>
auto* session_document_in(State& state, DocId id) {
    if constexpr (requires { state.session.documents; }) {
        decltype(&state.session.documents.front()) found = nullptr;
        for (auto& d : state.session.documents) {
            if (d.id == id && found == nullptr) found = &d;
        }
        return found;
    } else {
        decltype(&state.documents.front().doc) found = nullptr;
        for (auto& record : state.documents) {
            if (record.id == id && found == nullptr) found = &record.doc;
        }
        return found;
    }
}

}  // namespace detail

inline kv::engine::OpenDocument* session_document(AppState& state, DocId id) {
    return detail::session_document_in(state, id);
}

inline const kv::engine::OpenDocument* session_document(const AppState& state, DocId id) {
    return detail::session_document_in(state, id);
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
    for (const auto& record : state.documents) {
        if (const auto* d = session_document(state, record.id)) out.emplace_back(record.id, d);
    }
    return out;
}

namespace detail {

template <typename State>
void adopt_in(State& state, DocId id, kv::engine::OpenDocument document) {
    document.id = id;
    typename decltype(state.documents)::value_type record;
    record.id = id;
    if constexpr (requires { state.session.documents; }) {
        state.session.documents.push_back(std::move(document));
    } else {
        record.doc = std::move(document);
    }
    state.documents.push_back(std::move(record));
}

template <typename State>
void close_in(State& state, DocId id) {
    if constexpr (requires { state.session.documents; })
        kv::engine::close_document(state.session, id);
    std::erase_if(state.documents, [&](const auto& d) { return d.id == id; });
}

}  // namespace detail

// Adopts a document opened elsewhere under the id.
inline void adopt_session_document(AppState& state, DocId id, kv::engine::OpenDocument document) {
    detail::adopt_in(state, id, std::move(document));
}

// Forgets a document that no tab shows any more.
inline void close_session_document(AppState& state, DocId id) {
    detail::close_in(state, id);
}

}  // namespace desktop_ui
