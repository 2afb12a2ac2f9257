#pragma once
// The session's list of open documents and the record kept for each.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

#include "cos/document.h"
#include "engine/document_edit.h"
#include "engine/engine_error.h"
#include "engine/operation_label.h"
#include "inspect/inspect_structure.h"
#include "render/open_error.h"
#include "render/render_pool.h"
#include "render/render_types.h"

namespace kv::annot {
struct AppearanceCache;
}

namespace kv::engine {

using SharedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;
using DocumentId = std::uint64_t;
using TrustedCertificates = std::shared_ptr<const std::vector<std::vector<std::uint8_t>>>;

// The object layer never decodes more than this for any one stream of an
// open document (and every reload of it).
inline constexpr std::uint64_t kSessionDecodeLimit = 1'073'741'824;
// Undo history kept per document; each entry holds a whole earlier state.
inline constexpr std::size_t kMaxUndoEntries = 100;
// Notes shown about one document, without repeats.
inline constexpr std::size_t kMaxNotes = 50;

// One signature field of a document and whether it holds a signature.
struct SignatureState {
    std::string field;
    bool is_signed = false;
};
using SharedSignatures = std::shared_ptr<const std::vector<SignatureState>>;

struct LoadContext {
    // Seconds since 1970 (UTC); absent when the clock reads before 1970.
    std::optional<std::int64_t> now;
    TrustedCertificates trusted_certificates;
    bool scripts_disabled = false;
};

// What form scripts produced for the interface.
struct ScriptRequest {
    // 0 reset, 1 print, 3 open a link, 5 move the focus, 6 beep, 7 save.
    std::uint8_t kind = 0;
    std::string text;
};
struct ScriptOutput {
    std::vector<std::string> messages;
    std::vector<std::string> log;
    std::vector<ScriptRequest> requests;
    std::vector<std::string> notices;
};

// The layout record a laid-out XFA form keeps.
struct XfaLayoutRecord {
    std::vector<std::string> warnings;
    std::uint64_t page_count = 0;
    std::uint64_t field_count = 0;
};

struct UndoEntry {
    OperationLabel label;
    // The whole state before the operation; it shares unchanged objects.
    cos::Document document;
    std::optional<std::string> user_password;
    std::optional<std::string> owner_password;
    EditCategory category = EditCategory::General;
};

struct OpenDocument {
    DocumentId id = 0;
    std::string name;
    std::optional<std::string> path;

    // The file as last opened or written.
    SharedBytes bytes;
    // None when only the render side could read the file (view only).
    std::optional<cos::Document> document;
    std::optional<std::string> read_only_reason;
    // The password the render side accepted, and the passwords the document is
    // written with.
    std::optional<std::string> open_password;
    std::optional<std::string> user_password;
    std::optional<std::string> owner_password;

    std::deque<UndoEntry> undo;
    std::deque<UndoEntry> redo;
    // Raised by every successful operation; feeds the operation seed.
    std::uint64_t edit_counter = 0;
    // Raised whenever what the document shows may have changed; recovery
    // snapshots are taken when it moved past snapshot_generation.
    std::uint64_t generation = 0;
    std::uint64_t snapshot_generation = 0;
    bool modified = false;
    bool structure_refresh_pending = false;
    bool inspection_stale = false;

    render::DocumentStructure inspection;
    // The link annotations with their targets, as last inspected.
    std::vector<render::LinkEntry> links;
    std::optional<XfaLayoutRecord> xfa_layout;
    ScriptOutput script_output;
    // Set once a form script ran too long; scripts stay off until reopening.
    bool scripts_off = false;
    std::vector<std::string> notes;
    SharedSignatures signatures = std::make_shared<const std::vector<SignatureState>>();
    TrustedCertificates trust;
    // Looked-up shared buffers of the annotation layer; emptied by commits.
    std::unordered_map<std::string, SharedBytes> comment_cache;
    std::uint64_t comment_cache_seed = 0;

    SharedBytes render_bytes;
    // Appearances generated for comments that have none, kept between refreshes of
    // render_bytes.
    std::shared_ptr<annot::AppearanceCache> appearance_cache;
    render::RenderOptions render_options;
    std::optional<render::RenderPool> render_pool;
    render::SharedBackend render_backend;
};

using SessionClock = std::function<std::int64_t()>;

struct DocumentSession {
    std::vector<OpenDocument> documents;
    DocumentId last_id = 0;
    TrustedCertificates trusted_certificates =
        std::make_shared<const std::vector<std::vector<std::uint8_t>>>();
    // When set, every time stamp the session makes comes from it.
    SessionClock clock;
    bool scripts_disabled = false;
    // The interpreter that documents opened here render with.
    render::SharedBackend render_backend = render::mupdf_backend();
};

// The first record with the id, or null.
OpenDocument* find_document(DocumentSession& session, DocumentId id);
tl::expected<std::reference_wrapper<OpenDocument>, EngineError> lookup_document(
    DocumentSession& session, DocumentId id);

LoadContext make_load_context(const DocumentSession& session);
tl::expected<OpenDocument, render::OpenError> load_open_document(
    const LoadContext& context, std::string name, std::optional<std::string> path,
    SharedBytes bytes, std::optional<std::string> password,
    render::SharedBackend backend = render::mupdf_backend());

tl::expected<DocumentId, render::OpenError> open_document_guarded(
    DocumentSession& session, std::string title, std::optional<std::string> path, SharedBytes bytes,
    std::optional<std::string> password);
DocumentId add_document(DocumentSession& session, OpenDocument document);
// Removes every record with the id; the others keep their order.
void close_document(DocumentSession& session, DocumentId id);

// Why bytes could not be used as a source of pages.
struct SourceError {
    enum class Kind { PasswordProtected, PasswordWrong, CopyingForbidden, Message };
    Kind kind = Kind::Message;
    std::string text;
    std::string message() const;
};
tl::expected<cos::Document, SourceError> parse_source_document(SharedBytes bytes,
                                                               std::optional<std::string> password);
tl::expected<cos::Document, EngineError> load_document_from_bytes(
    const std::string& name, SharedBytes bytes, std::optional<std::string> password);
tl::expected<std::uint64_t, EngineError> page_count_of_bytes(const std::string& name,
                                                             SharedBytes bytes);
void refresh_structure_info(DocumentSession& session, DocumentId id);

// Signature fields of the document and whether each is signed.
SharedSignatures read_signature_states(const cos::Document& document);
bool has_signed_signature(const OpenDocument& document);
// New trust settings: every open document takes them and its signatures are
// read again.
void validate_document_signatures(DocumentSession& session,
                                  std::vector<std::vector<std::uint8_t>> certificates);

// The render worker count for this machine.
std::uint64_t session_worker_count();

}  // namespace kv::engine
