#pragma once
// The document session as the command layer uses it: applying an undoable
// edit, undo, redo, revert, and the two halves of saving (producing the bytes,
// then taking them as the document's content once the file is written). An
// interface, so the commands are tested against a fake session.

#include <memory>
#include <string>
#include <tl/expected.hpp>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/commands/command_table.h"
#include "desktop-ui/commands/save_close.h"
#include "engine/document_edit.h"
#include "engine/operation_label.h"
#include "engine/session.h"

namespace desktop_ui {

struct AppState;

class DocumentService {
  public:
    virtual ~DocumentService() = default;
    virtual tl::expected<void, std::string> apply(DocId doc, kv::engine::DocumentEdit edit) = 0;
    virtual tl::expected<kv::engine::OperationLabel, std::string> undo(DocId doc) = 0;
    virtual tl::expected<kv::engine::OperationLabel, std::string> redo(DocId doc) = 0;
    virtual tl::expected<void, std::string> revert(DocId doc) = 0;
    virtual tl::expected<SavedBytes, std::string> save_incremental(DocId doc) = 0;
    virtual tl::expected<void, std::string> reopen_saved(DocId doc, const std::string& path,
                                                         SavedBytes bytes) = 0;
    // Whether pages are drawn without their comments; true when that changed.
    virtual bool set_comments_hidden(DocId doc, bool hidden) = 0;
};

// The engine's session over the application's open documents.
std::unique_ptr<DocumentService> engine_document_service(AppState& state);

// What command availability reads of an open document.
DocumentFacts facts_of(const kv::engine::OpenDocument& document);

}  // namespace desktop_ui
