#include "engine/document_commit.h"

#include <algorithm>
#include <filesystem>
#include <random>

#include "cos/page_tree.h"
#include "engine/comment_summary.h"
#include "engine/crash_guard.h"
#include "engine/display_bytes.h"
#include "engine/render_watchdog.h"
#include "engine/session_time.h"
#include "inspect/inspect_guarded.h"
#include "organize/document_info.h"

namespace kv::engine {
namespace {

SharedBytes empty_bytes() {
    return std::make_shared<const std::vector<std::uint8_t>>();
}

std::optional<cos::Bytes> password_bytes(const std::optional<std::string>& password) {
    if (!password) return std::nullopt;
    return cos::Bytes(password->begin(), password->end());
}

bool currently_encrypted(const cos::Document& document) {
    return document.security_changed() ? document.write_security() != nullptr
                                       : document.read_security() != nullptr;
}

void append_unique(std::vector<std::string>& list, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (list.size() >= kMaxNotes) return;
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    }
}

// New bytes for the document's pending edits, or the bytes it was loaded
// from when there are none.
tl::expected<SharedBytes, EngineError> pending_bytes(const cos::Document& document) {
    if (document.edited_objects().empty()) return document.file_bytes();
    auto saved = run_guarded([&] { return document.save(session_save_options(std::nullopt)); });
    if (!saved) return tl::unexpected(EngineError::write_failed(saved.error()));
    if (!*saved) return tl::unexpected(EngineError::write_failed(saved->error().message()));
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(**saved));
}

void start_pool(OpenDocument& document, SharedBytes source, std::uint64_t workers,
                bool run_inline) {
    const render::SharedBackend backend =
        document.render_backend ? document.render_backend : render::mupdf_backend();
    // Installing the new pool drops the old one, which stops its workers
    // without waiting for them.
    document.render_pool.emplace(render::start_render_pool(
        std::move(source), workers, document.render_options, run_inline, backend));
}

}  // namespace

std::optional<std::string> object_layer_password(const OpenDocument& document) {
    return document.owner_password ? document.owner_password : document.open_password;
}

void park_render_pool(OpenDocument& document) {
    if (!document.document) return;
    start_pool(document, empty_bytes(), 0, true);
}

void respawn_render_pool(OpenDocument& document) {
    start_pool(document, document.render_bytes ? document.render_bytes : document.bytes,
               session_worker_count(), false);
}

std::optional<render::OpenError> check_edited_page_count(const SharedBytes& bytes,
                                                         const std::optional<std::string>& password,
                                                         std::uint64_t expected,
                                                         const render::SharedBackend& backend) {
    auto parsed = parse_with_watchdog(
        backend ? backend : render::mupdf_backend(), bytes, password.value_or(""),
        std::chrono::duration_cast<std::chrono::milliseconds>(render::kRenderTimeLimit));
    if (!parsed) return render::OpenError::not_readable("the parser crashed: " + parsed.error());
    if (*parsed) {
        const std::uint64_t found = (*parsed)->pages().size();
        if (found == expected) return std::nullopt;
        return render::OpenError::not_readable(
            fmt::format("the edit changed the page count from {} to {}", expected, found));
    }
    // Tell apart why the parse failed.
    auto loaded = run_guarded(
        [&] { return cos::Document::load(bytes, password_bytes(password), kSessionDecodeLimit); });
    if (loaded && !*loaded) {
        switch (loaded->error().kind()) {
            case cos::CosError::Kind::PasswordRequired:
            case cos::CosError::Kind::WrongPassword:
                return password ? render::OpenError::password_incorrect()
                                : render::OpenError::password_required();
            case cos::CosError::Kind::UnsupportedSecurity: {
                const std::string text = loaded->error().message();
                const bool malformed = text.find("malformed") != std::string::npos;
                return render::OpenError::message(
                    std::string("encryption not supported: ") +
                    (malformed ? "InvalidEncryption" : "UnsupportedAlgorithm"));
            }
            default:
                break;
        }
    }
    return render::OpenError::not_readable(
        "no readable page tree or cross-reference data was found");
}

void sync_open_password(OpenDocument& document) {
    if (!document.document) return;
    document.open_password = document.user_password;
    document.render_options.password =
        document.user_password ? std::make_shared<const std::string>(*document.user_password)
                               : std::shared_ptr<const std::string>();
}

tl::expected<void, EngineError> commit_document_edits(OpenDocument& document) {
    if (document.document) {
        document.comment_cache.clear();
        document.comment_cache_seed = std::random_device{}();
    }
    park_render_pool(document);
    if (!document.document) return {};
    const cos::Document& doc = *document.document;

    auto bytes = pending_bytes(doc);
    if (!bytes) return tl::unexpected(bytes.error());

    auto inspected = render::inspect_document_guarded(*bytes, document.open_password);
    if (!inspected) return tl::unexpected(EngineError::reopen_failed(inspected.error().message()));

    // The edit decides how many pages there should be: compare against the
    // count of the edited document, not the one inspected before the edit.
    const std::uint64_t expected = cos::walk_page_tree(doc).size();
    if (auto failed = check_edited_page_count(*bytes, document.open_password, expected,
                                              document.render_backend)) {
        return tl::unexpected(EngineError::reopen_failed(failed->message()));
    }

    for (render::LayerEntry& layer : inspected->layers) {
        for (const render::LayerEntry& old_layer : document.inspection.layers) {
            if (old_layer.id == layer.id) {
                layer.on = old_layer.on;
                break;
            }
        }
    }
    append_unique(inspected->warnings, document.notes);
    inspected->comments = read_comment_list(doc);
    document.inspection = std::move(*inspected);
    document.inspection_stale = false;
    document.links = document.inspection.links;
    document.signatures = read_signature_states(doc);
    document.render_bytes = display_bytes(document, *bytes);
    respawn_render_pool(document);
    document.bytes = *bytes;
    document.structure_refresh_pending = true;
    return {};
}

std::optional<std::string> document_info_text(const cos::Document& document, std::string_view key) {
    auto stored = organize::info_string(document, key);
    if (!stored) return std::nullopt;
    std::string text = std::move(*stored);
    const auto keep = [](char c) {
        return c != '\0' && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\f' &&
               c != '\v';
    };
    const auto first = std::find_if(text.begin(), text.end(), keep);
    const auto last = std::find_if(text.rbegin(), text.rend(), keep).base();
    if (first >= last) return std::nullopt;
    return std::string(first, last);
}

tl::expected<void, EngineError> refresh_after_operation(OpenDocument& document,
                                                        EditCategory category) {
    const bool encryption_matches =
        document.document ? currently_encrypted(*document.document) == document.inspection.encrypted
                          : !document.inspection.encrypted;
    if (category != EditCategory::DocumentInfo || !encryption_matches || !document.document) {
        return commit_document_edits(document);
    }
    // Only the document information changed: the render workers keep drawing
    // the earlier bytes, which differ from the new ones in nothing they show.
    const cos::Document& doc = *document.document;
    auto bytes = pending_bytes(doc);
    if (!bytes) return tl::unexpected(bytes.error());
    render::DocumentStructure& s = document.inspection;
    s.title = document_info_text(doc, "Title");
    s.author = document_info_text(doc, "Author");
    s.subject = document_info_text(doc, "Subject");
    s.keywords = document_info_text(doc, "Keywords");
    s.creator = document_info_text(doc, "Creator");
    s.producer = document_info_text(doc, "Producer");
    s.file_size = (*bytes)->size();
    if (document.signatures && !document.signatures->empty())
        document.signatures = read_signature_states(doc);
    document.bytes = *bytes;
    document.structure_refresh_pending = true;
    return {};
}

tl::expected<void, EngineError> check_edited_bytes(DocumentSession& session, DocumentId id,
                                                   SharedBytes bytes) {
    auto found = lookup_document(session, id);
    if (!found) return tl::unexpected(found.error());
    OpenDocument& document = *found;
    if (!document.document) return {};
    auto loaded = run_guarded([&] {
        return cos::Document::load(bytes, password_bytes(object_layer_password(document)),
                                   kSessionDecodeLimit);
    });
    if (!loaded) return tl::unexpected(EngineError::reopen_failed(loaded.error()));
    if (!*loaded) return tl::unexpected(EngineError::reopen_failed(loaded->error().message()));
    if (auto failed =
            check_edited_page_count(bytes, document.open_password, document.inspection.pages.size(),
                                    document.render_backend)) {
        return tl::unexpected(EngineError::reopen_failed(failed->message()));
    }
    return {};
}

tl::expected<void, EngineError> reload_document(DocumentSession& session, DocumentId id,
                                                SharedBytes bytes,
                                                std::optional<std::string> path) {
    auto found = lookup_document(session, id);
    if (!found) return tl::unexpected(found.error());
    OpenDocument& document = *found;
    if (document.document) {
        auto loaded = run_guarded([&] {
            return cos::Document::load(bytes, password_bytes(object_layer_password(document)),
                                       kSessionDecodeLimit);
        });
        if (!loaded) return tl::unexpected(EngineError::reopen_failed(loaded.error()));
        if (!*loaded) return tl::unexpected(EngineError::reopen_failed(loaded->error().message()));
        document.document = std::move(**loaded);
    }
    document.bytes = bytes;
    document.render_bytes = bytes;
    if (path) {
        const std::filesystem::path p(*path);
        const std::string file_name = p.filename().string();
        document.name = file_name.empty() ? *path : file_name;
        document.path = std::move(path);
    }
    document.modified = false;
    document.generation += 1;
    if (auto refreshed = commit_document_edits(document); !refreshed) {
        respawn_render_pool(document);
        return refreshed;
    }
    if (!document.document) {
        // A view-only document has no edits to commit; it still shows the new
        // bytes.
        if (auto inspected = render::inspect_document_guarded(bytes, document.open_password)) {
            document.inspection = std::move(*inspected);
        }
        respawn_render_pool(document);
    }
    return {};
}

tl::expected<void, EngineError> reload_document_discarding_history(
    DocumentSession& session, DocumentId id, SharedBytes bytes, std::optional<std::string> path) {
    if (auto reloaded = reload_document(session, id, std::move(bytes), std::move(path)); !reloaded)
        return reloaded;
    if (OpenDocument* document = find_document(session, id);
        document != nullptr && document->document) {
        document->undo.clear();
        document->redo.clear();
    }
    return {};
}

std::vector<SnapshotCandidate> documents_needing_snapshot(DocumentSession& session) {
    std::vector<SnapshotCandidate> candidates;
    for (OpenDocument& document : session.documents) {
        if (!document.modified || document.generation == document.snapshot_generation) continue;
        document.snapshot_generation = document.generation;
        const bool encrypted = document.inspection.encrypted ||
                               (document.document && document.document->read_security() != nullptr);
        candidates.push_back(
            {document.name, document.path, document.bytes, document.id, encrypted});
    }
    return candidates;
}

tl::expected<SharedBytes, EngineError> save_document_incremental(DocumentSession& session,
                                                                 DocumentId id) {
    auto found = lookup_document(session, id);
    if (!found) return tl::unexpected(found.error());
    OpenDocument& document = *found;
    if (!document.document) return document.bytes;
    const cos::Document& doc = *document.document;
    if (doc.edited_objects().empty()) return doc.file_bytes();
    std::optional<std::string> date;
    if (auto now = session_now(session)) date = pdf_date_string(*now);
    auto saved = run_guarded([&] { return doc.save(session_save_options(date)); });
    if (!saved) return tl::unexpected(EngineError::write_failed(saved.error()));
    if (!*saved) return tl::unexpected(EngineError::write_failed(saved->error().message()));
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(**saved));
}

tl::expected<SharedBytes, EngineError> save_document_full(DocumentSession& session, DocumentId id) {
    auto found = lookup_document(session, id);
    if (!found) return tl::unexpected(found.error());
    OpenDocument& document = *found;
    if (has_signed_signature(document)) return tl::unexpected(EngineError::signed_save());
    if (!document.document)
        return tl::unexpected(EngineError::not_editable(document.read_only_reason.value_or("")));
    return write_document_bytes(session, *document.document);
}

}  // namespace kv::engine
