#include "engine/session.h"

#include <set>
#include <thread>
#include <utility>

#include "cos/page_tree.h"
#include "engine/comment_summary.h"
#include "engine/crash_guard.h"
#include "engine/display_bytes.h"
#include "engine/session_time.h"
#include "inspect/inspect_guarded.h"

namespace kv::engine {
namespace {

// A field tree is walked at most this far: hostile files can nest or loop
// their /Kids without end.
constexpr std::size_t kMaxFieldNodes = 100'000;

std::optional<cos::Bytes> password_bytes(const std::optional<std::string>& password) {
    if (!password) return std::nullopt;
    return cos::Bytes(password->begin(), password->end());
}

// The user password the object layer derived when the owner password was
// typed, as text.
std::optional<std::string> derived_user_password(const cos::Document& document) {
    if (!document.read_security() || !document.read_security()->user_password) return std::nullopt;
    const cos::Bytes& bytes = *document.read_security()->user_password;
    return cos::decode_text_string(bytes);
}

}  // namespace

OpenDocument* find_document(DocumentSession& session, DocumentId id) {
    for (OpenDocument& document : session.documents) {
        if (document.id == id) return &document;
    }
    return nullptr;
}

tl::expected<std::reference_wrapper<OpenDocument>, EngineError> lookup_document(
    DocumentSession& session, DocumentId id) {
    if (OpenDocument* found = find_document(session, id)) return std::ref(*found);
    return tl::unexpected(EngineError::no_such_document());
}

std::uint64_t session_worker_count() {
    return render::render_worker_count(std::thread::hardware_concurrency());
}

LoadContext make_load_context(const DocumentSession& session) {
    return {session_now(session), session.trusted_certificates, session.scripts_disabled};
}

SharedSignatures read_signature_states(const cos::Document& document) {
    auto states = std::make_shared<std::vector<SignatureState>>();
    const cos::SharedObject root = document.trailer().get("Root")
                                       ? document.resolve(*document.trailer().get("Root"))
                                       : nullptr;
    const cos::Dictionary* catalog = root ? root->as_dictionary() : nullptr;
    if (catalog == nullptr || catalog->get("AcroForm") == nullptr) return states;
    const cos::SharedObject form = document.resolve(*catalog->get("AcroForm"));
    const cos::Dictionary* form_dict = form ? form->as_dictionary() : nullptr;
    if (form_dict == nullptr || form_dict->get("Fields") == nullptr) return states;

    struct Pending {
        cos::Object node;
        std::string name;
        bool signature_type;
    };
    std::vector<Pending> pending;
    const cos::SharedObject fields = document.resolve(*form_dict->get("Fields"));
    if (fields == nullptr || !fields->is_array()) return states;
    for (auto it = fields->as_array()->rbegin(); it != fields->as_array()->rend(); ++it)
        pending.push_back({*it, {}, false});

    std::set<cos::ObjectId> visited;
    std::size_t seen = 0;
    while (!pending.empty() && seen < kMaxFieldNodes) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        ++seen;
        if (auto ref = item.node.as_reference()) {
            if (!visited.insert(*ref).second) continue;
        }
        const cos::SharedObject node = document.resolve(item.node);
        const cos::Dictionary* dict = node ? node->as_dictionary() : nullptr;
        if (dict == nullptr) continue;
        std::string name = item.name;
        if (const cos::Object* t = dict->get("T"); t != nullptr && t->as_string() != nullptr) {
            const std::string part = cos::decode_text_string(*t->as_string());
            name = name.empty() ? part : name + "." + part;
        }
        const bool signature_type =
            dict->get_name("FT") ? *dict->get_name("FT") == "Sig" : item.signature_type;
        const cos::Object* kids = dict->get("Kids");
        const cos::SharedObject kid_list = kids ? document.resolve(*kids) : nullptr;
        bool has_field_kids = false;
        if (kid_list && kid_list->is_array()) {
            for (auto it = kid_list->as_array()->rbegin(); it != kid_list->as_array()->rend();
                 ++it) {
                const cos::SharedObject kid = document.resolve(*it);
                if (kid && kid->as_dictionary() && kid->as_dictionary()->contains_key("T"))
                    has_field_kids = true;
                pending.push_back({*it, name, signature_type});
            }
        }
        if (!signature_type || has_field_kids) continue;
        bool is_signed = false;
        if (const cos::Object* value = dict->get("V")) {
            const cos::SharedObject resolved = document.resolve(*value);
            is_signed = resolved && resolved->is_dictionary();
        }
        states->push_back({name, is_signed});
    }
    return states;
}

bool has_signed_signature(const OpenDocument& document) {
    if (!document.signatures) return false;
    for (const SignatureState& state : *document.signatures) {
        if (state.is_signed) return true;
    }
    return false;
}

void validate_document_signatures(DocumentSession& session,
                                  std::vector<std::vector<std::uint8_t>> certificates) {
    session.trusted_certificates =
        std::make_shared<const std::vector<std::vector<std::uint8_t>>>(std::move(certificates));
    for (OpenDocument& document : session.documents) {
        document.trust = session.trusted_certificates;
        if (document.document) document.signatures = read_signature_states(*document.document);
    }
}

tl::expected<OpenDocument, render::OpenError> load_open_document(
    const LoadContext& context, std::string name, std::optional<std::string> path,
    SharedBytes bytes, std::optional<std::string> password, render::SharedBackend backend) {
    // The object layer first; its failure only makes the document view-only.
    auto loaded = run_guarded(
        [&] { return cos::Document::load(bytes, password_bytes(password), kSessionDecodeLimit); });

    std::optional<std::string> open_password = password;
    auto inspection = render::inspect_document_guarded(bytes, password);
    if (!inspection &&
        std::holds_alternative<render::OpenError::PasswordIncorrect>(inspection.error().value)) {
        // The typed password may be the owner password that the render side does
        // not take; the object layer knows the user password it unlocks.
        std::optional<std::string> derived;
        if (loaded && *loaded) derived = derived_user_password(**loaded);
        if (!derived) return tl::unexpected(render::OpenError::password_incorrect());
        inspection = render::inspect_document_guarded(bytes, derived);
        if (!inspection) return tl::unexpected(inspection.error());
        open_password = derived;
    } else if (!inspection) {
        return tl::unexpected(inspection.error());
    }

    OpenDocument record;
    record.name = std::move(name);
    record.path = std::move(path);
    record.bytes = bytes;
    if (!loaded) {
        record.read_only_reason = "the document structure could not be read for editing";
    } else if (!*loaded) {
        record.read_only_reason = loaded->error().message();
    } else {
        record.document = std::move(**loaded);
    }
    record.inspection = std::move(*inspection);
    if (record.document) record.inspection.comments = read_comment_list(*record.document);
    record.links = record.inspection.links;
    record.open_password = open_password;
    record.user_password = open_password;
    record.owner_password = password;
    record.trust = context.trusted_certificates;
    if (record.document) record.signatures = read_signature_states(*record.document);

    record.render_options.password = open_password
                                         ? std::make_shared<const std::string>(*open_password)
                                         : std::shared_ptr<const std::string>();
    record.render_options.layer_visibility = std::make_shared<const render::LayerVisibility>();
    record.render_bytes = display_bytes(record, bytes);
    record.render_backend = std::move(backend);
    record.render_pool.emplace(
        render::start_render_pool(record.render_bytes, session_worker_count(),
                                  record.render_options, false, record.render_backend));
    return record;
}

tl::expected<DocumentId, render::OpenError> open_document_guarded(
    DocumentSession& session, std::string title, std::optional<std::string> path, SharedBytes bytes,
    std::optional<std::string> password) {
    const LoadContext context = make_load_context(session);
    auto loaded = run_guarded([&] {
        return load_open_document(context, std::move(title), std::move(path), bytes,
                                  std::move(password), session.render_backend);
    });
    if (!loaded)
        return tl::unexpected(render::OpenError::not_readable("reading it failed unexpectedly (" +
                                                              loaded.error() + ")"));
    if (!*loaded) return tl::unexpected(loaded->error());
    return add_document(session, std::move(**loaded));
}

DocumentId add_document(DocumentSession& session, OpenDocument document) {
    session.last_id += 1;
    document.id = session.last_id;
    session.documents.push_back(std::move(document));
    return session.last_id;
}

void close_document(DocumentSession& session, DocumentId id) {
    std::erase_if(session.documents,
                  [id](const OpenDocument& document) { return document.id == id; });
}

std::string SourceError::message() const {
    switch (kind) {
        case Kind::PasswordProtected:
            return "it is password-protected";
        case Kind::PasswordWrong:
            return "the password is wrong";
        case Kind::CopyingForbidden:
            return "its security settings don't allow copying pages";
        case Kind::Message:
            return text;
    }
    return text;
}

tl::expected<cos::Document, SourceError> parse_source_document(
    SharedBytes bytes, std::optional<std::string> password) {
    auto loaded = run_guarded(
        [&] { return cos::Document::load(bytes, password_bytes(password), kSessionDecodeLimit); });
    if (!loaded)
        return tl::unexpected(
            SourceError{SourceError::Kind::Message, "the file could not be read"});
    if (!*loaded) {
        const cos::CosError& error = loaded->error();
        if (error.kind() == cos::CosError::Kind::PasswordRequired)
            return tl::unexpected(SourceError{SourceError::Kind::PasswordProtected, {}});
        if (error.kind() == cos::CosError::Kind::WrongPassword)
            return tl::unexpected(SourceError{SourceError::Kind::PasswordWrong, {}});
        return tl::unexpected(SourceError{SourceError::Kind::Message, error.message()});
    }
    cos::Document document = std::move(**loaded);
    if (document.read_security() && document.read_security()->restricted) {
        const auto p = static_cast<std::uint32_t>(document.read_security()->dictionary.p);
        if ((p & 0x8u) == 0 && (p & 0x400u) == 0)
            return tl::unexpected(SourceError{SourceError::Kind::CopyingForbidden, {}});
    }
    return document;
}

tl::expected<cos::Document, EngineError> load_document_from_bytes(
    const std::string& name, SharedBytes bytes, std::optional<std::string> password) {
    auto parsed = parse_source_document(std::move(bytes), std::move(password));
    if (!parsed)
        return tl::unexpected(EngineError::could_not_use(name + ": " + parsed.error().message()));
    return std::move(*parsed);
}

tl::expected<std::uint64_t, EngineError> page_count_of_bytes(const std::string& name,
                                                             SharedBytes bytes) {
    auto document = load_document_from_bytes(name, std::move(bytes), std::nullopt);
    if (!document) return tl::unexpected(document.error());
    const auto pages = cos::walk_page_tree(*document);
    if (pages.empty())
        return tl::unexpected(
            EngineError::wrapped(EngineError::Kind::Organize, "the document has no page tree"));
    return pages.size();
}

void refresh_structure_info(DocumentSession& session, DocumentId id) {
    OpenDocument* document = nullptr;
    for (OpenDocument& candidate : session.documents) {
        if (candidate.id == id && candidate.structure_refresh_pending) {
            document = &candidate;
            break;
        }
    }
    if (document == nullptr) return;
    auto inspected = render::inspect_document_guarded(document->bytes, document->open_password);
    if (inspected) document->inspection.fonts = std::move(inspected->fonts);
    document->structure_refresh_pending = false;
}

}  // namespace kv::engine
