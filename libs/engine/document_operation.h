#pragma once
// Undoable operations on open documents: applying an edit through a working
// copy, undo and redo, and the operations that replace or widen a document's
// state outside that path (revert, reload in place, unlock).

#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

#include "engine/document_edit.h"
#include "engine/session.h"

namespace kv::engine {

tl::expected<void, EngineError> apply_document_operation(DocumentSession& session, DocumentId id,
                                                         DocumentEdit edit);
tl::expected<OperationLabel, EngineError> undo_document_edit(DocumentSession& session,
                                                             DocumentId id);
tl::expected<OperationLabel, EngineError> redo_document_edit(DocumentSession& session,
                                                             DocumentId id);

// The passwords an edit leaves the document with; none when it keeps them.
std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>>
passwords_after_edit(const DocumentEdit& edit);
// The label of an edit whose page import renamed form fields; the warning
// listing the renames is added to `document`.
OperationLabel label_after_renames(const DocumentEdit& edit,
                                   const std::vector<std::pair<std::string, std::string>>& renamed,
                                   cos::Document& document);
// Appends each text not yet present while the list holds fewer than 50.
void append_unique_notes(std::vector<std::string>& notes, const std::vector<std::string>& texts);

tl::expected<void, EngineError> revert_to_saved(DocumentSession& session, DocumentId id);
tl::expected<void, render::OpenError> reload_document_in_place(DocumentSession& session,
                                                               DocumentId id, SharedBytes bytes);
tl::expected<void, EngineError> unlock_document(DocumentSession& session, DocumentId id,
                                                const std::string& password);

// Render settings; each answers whether anything changed.
bool set_page_colour_mode(DocumentSession& session, DocumentId id, std::uint64_t colour_setting);
bool set_comments_hidden(DocumentSession& session, DocumentId id, bool hidden);
bool set_layer_visible(DocumentSession& session, DocumentId id, std::size_t layer_index,
                       bool visible);
enum class LayerAction : std::uint8_t { On = 0, Off = 1, Toggle = 2 };
struct LayerChange {
    LayerAction action = LayerAction::On;
    cos::ObjectId layer;
};
bool apply_layer_state_action(DocumentSession& session, DocumentId id,
                              const std::vector<LayerChange>& changes, bool preserve_radio_buttons);

}  // namespace kv::engine
