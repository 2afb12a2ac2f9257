#include "desktop-ui/commands/document_service.h"

#include <algorithm>

#include "desktop-ui/app/app_state.h"
#include "engine/document_commit.h"
#include "engine/document_operation.h"
#include "engine/engine_error.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentSession;

// The engine works on a session. When the application state holds the
// session, it is used as it is; a state that keeps each record in its own
// document entry lends the record to a session for the one call.
template <typename State, typename F>
auto with_session(State& state, DocId id, F&& body)
    -> decltype(body(std::declval<DocumentSession&>())) {
    if constexpr (requires { state.session.documents; }) {
        if (kv::engine::find_document(state.session, id) == nullptr) {
            return tl::unexpected(std::string("no such document"));
        }
        return body(state.session);
    } else {
        auto found = std::find_if(state.documents.begin(), state.documents.end(),
                                  [&](const auto& record) { return record.id == id; });
        if (found == state.documents.end()) return tl::unexpected(std::string("no such document"));
        DocumentSession session;
        found->doc.id = id;
        session.documents.push_back(std::move(found->doc));
        session.last_id = id;
        auto result = body(session);
        found->doc = std::move(session.documents.front());
        return result;
    }
}

class EngineDocuments : public DocumentService {
  public:
    explicit EngineDocuments(AppState& state) : state_(state) {}

    tl::expected<void, std::string> apply(DocId doc, kv::engine::DocumentEdit edit) override {
        return with_session(
            state_, doc, [&](DocumentSession& s) -> tl::expected<void, std::string> {
                auto done = kv::engine::apply_document_operation(s, doc, std::move(edit));
                if (!done) return tl::unexpected(done.error().message());
                return {};
            });
    }
    tl::expected<kv::engine::OperationLabel, std::string> undo(DocId doc) override {
        return with_session(
            state_, doc,
            [&](DocumentSession& s) -> tl::expected<kv::engine::OperationLabel, std::string> {
                auto done = kv::engine::undo_document_edit(s, doc);
                if (!done) return tl::unexpected(done.error().message());
                return *done;
            });
    }
    tl::expected<kv::engine::OperationLabel, std::string> redo(DocId doc) override {
        return with_session(
            state_, doc,
            [&](DocumentSession& s) -> tl::expected<kv::engine::OperationLabel, std::string> {
                auto done = kv::engine::redo_document_edit(s, doc);
                if (!done) return tl::unexpected(done.error().message());
                return *done;
            });
    }
    tl::expected<void, std::string> revert(DocId doc) override {
        return with_session(state_, doc,
                            [&](DocumentSession& s) -> tl::expected<void, std::string> {
                                auto done = kv::engine::revert_to_saved(s, doc);
                                if (!done) return tl::unexpected(done.error().message());
                                return {};
                            });
    }
    tl::expected<SavedBytes, std::string> save_incremental(DocId doc) override {
        return with_session(state_, doc,
                            [&](DocumentSession& s) -> tl::expected<SavedBytes, std::string> {
                                auto bytes = kv::engine::save_document_incremental(s, doc);
                                if (!bytes) return tl::unexpected(bytes.error().message());
                                return SavedBytes(*bytes);
                            });
    }
    tl::expected<void, std::string> reopen_saved(DocId doc, const std::string& path,
                                                 SavedBytes bytes) override {
        return with_session(
            state_, doc, [&](DocumentSession& s) -> tl::expected<void, std::string> {
                auto done = kv::engine::reload_document(s, doc, std::move(bytes), path);
                if (!done) return tl::unexpected(done.error().message());
                return {};
            });
    }

    bool set_comments_hidden(DocId doc, bool hidden) override {
        auto changed =
            with_session(state_, doc, [&](DocumentSession& s) -> tl::expected<bool, std::string> {
                return kv::engine::set_comments_hidden(s, doc, hidden);
            });
        return changed && *changed;
    }

  private:
    AppState& state_;
};

}  // namespace

std::unique_ptr<DocumentService> engine_document_service(AppState& state) {
    return std::make_unique<EngineDocuments>(state);
}

DocumentFacts facts_of(const kv::engine::OpenDocument& d) {
    DocumentFacts facts;
    facts.read_only = !d.document.has_value();
    if (d.document && d.document->read_security()) {
        facts.encrypted = true;
        const auto& handler = *d.document->read_security();
        facts.permissions =
            handler.restricted ? static_cast<std::uint32_t>(handler.dictionary.p) : 0xFFFFFFFFu;
    } else if (d.inspection.encrypted) {
        facts.encrypted = true;
    }
    facts.comment_count = d.inspection.comments.size();
    facts.field_count = d.inspection.fields.size();
    for (const auto& c : d.inspection.comments) {
        if (c.subtype == "Redact") ++facts.redaction_mark_count;
    }
    facts.can_undo = !d.undo.empty();
    facts.can_redo = !d.redo.empty();
    return facts;
}

}  // namespace desktop_ui
