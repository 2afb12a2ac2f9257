#pragma once
// Bringing an open document's derived state (bytes, inspection, signatures,
// render workers) up to date after its object-layer document changed, and
// adopting bytes written elsewhere.

#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "engine/session.h"

namespace kv::engine {

// Moves the render workers onto an empty source so none holds the old bytes
// while new ones are made. The document's bytes stay as they are.
void park_render_pool(OpenDocument& document);
// New workers over the current render source with the current settings.
void respawn_render_pool(OpenDocument& document);

// Parses edited bytes as a render worker would and compares the page count
// with the one the edit leaves.
std::optional<render::OpenError> check_edited_page_count(const SharedBytes& bytes,
                                                         const std::optional<std::string>& password,
                                                         std::uint64_t expected,
                                                         const render::SharedBackend& backend);

// The password the document's bytes open with (the owner password when
// known, else the one the document was opened with); none for a plain file.
std::optional<std::string> object_layer_password(const OpenDocument& document);

// The full refresh: new bytes from pending edits, checked and inspected
// again; signatures and render workers renewed.
tl::expected<void, EngineError> commit_document_edits(OpenDocument& document);
// The reopen and render passwords follow the current user password.
void sync_open_password(OpenDocument& document);
// Refreshes only what the category can have changed.
tl::expected<void, EngineError> refresh_after_operation(OpenDocument& document,
                                                        EditCategory category);

// The Info entry as text: NULs and white space trimmed, none when missing,
// not a string or empty.
std::optional<std::string> document_info_text(const cos::Document& document, std::string_view key);

tl::expected<void, EngineError> check_edited_bytes(DocumentSession& session, DocumentId id,
                                                   SharedBytes bytes);
tl::expected<void, EngineError> reload_document(DocumentSession& session, DocumentId id,
                                                SharedBytes bytes, std::optional<std::string> path);
tl::expected<void, EngineError> reload_document_discarding_history(DocumentSession& session,
                                                                   DocumentId id, SharedBytes bytes,
                                                                   std::optional<std::string> path);

struct SnapshotCandidate {
    std::string title;
    std::optional<std::string> path;
    SharedBytes bytes;
    DocumentId id = 0;
    bool encrypted = false;
};
std::vector<SnapshotCandidate> documents_needing_snapshot(DocumentSession& session);

tl::expected<SharedBytes, EngineError> save_document_incremental(DocumentSession& session,
                                                                 DocumentId id);
tl::expected<SharedBytes, EngineError> save_document_full(DocumentSession& session, DocumentId id);

}  // namespace kv::engine
