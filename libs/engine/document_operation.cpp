#include "engine/document_operation.h"

#include <algorithm>
#include <chrono>

#include "engine/crash_guard.h"
#include "engine/document_commit.h"
#include "engine/edit_context.h"
#include "engine/edit_executor.h"
#include "engine/edit_rules.h"
#include "engine/session_time.h"

namespace kv::engine {
namespace {

constexpr std::uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ULL;

std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

std::uint64_t subsecond_nanos() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    if (since.count() < 0) return 0;
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000);
}

bool due_for_rewrite(const cos::Document& document) {
    return document.security_changed() || document.full_rewrite_required();
}

}  // namespace

std::optional<std::pair<std::optional<std::string>, std::optional<std::string>>>
passwords_after_edit(const DocumentEdit& edit) {
    switch (edit.kind) {
        case EditKind::ProtectWithPassword: {
            std::pair<std::optional<std::string>, std::optional<std::string>> result;
            result.first = edit.user_password;
            result.second = edit.owner_password ? edit.owner_password : edit.user_password;
            return result;
        }
        case EditKind::RemoveSecurity:
            return std::pair<std::optional<std::string>, std::optional<std::string>>{};
        case EditKind::Batch:
            for (auto it = edit.members.rbegin(); it != edit.members.rend(); ++it) {
                if (auto passwords = passwords_after_edit(*it)) return passwords;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

OperationLabel label_after_renames(const DocumentEdit& edit,
                                   const std::vector<std::pair<std::string, std::string>>& renamed,
                                   cos::Document& document) {
    if (renamed.empty()) return operation_undo_label(edit);
    // Only the first renames are named; the rest are counted.
    constexpr std::size_t kListedRenames = 5;
    const std::size_t n = renamed.size();
    std::string pairs;
    for (std::size_t i = 0; i < std::min(n, kListedRenames); ++i) {
        if (i > 0) pairs += ", ";
        pairs += renamed[i].first + " \u2192 " + renamed[i].second;
    }
    const std::string tail =
        n > kListedRenames ? ", and " + std::to_string(n - kListedRenames) + " more" : "";
    document.add_warning("inserted pages renamed " + std::to_string(n) + " form field" +
                         (n == 1 ? "" : "s") + " to keep their names separate (" + pairs + tail +
                         "); scripts that refer to the old names were not rewritten");
    if (edit.kind != EditKind::InsertPagesFrom) return operation_undo_label(edit);
    OperationLabel label{{},
                         edit.name,
                         n == 1 ? "Insert pages from {name} \u2014 1 field renamed"
                                : "Insert pages from {name} \u2014 fields renamed"};
    label.text = fill_label_placeholder(label, label.template_text);
    return label;
}

void append_unique_notes(std::vector<std::string>& notes, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (notes.size() >= kMaxNotes) return;
        if (std::find(notes.begin(), notes.end(), text) == notes.end()) notes.push_back(text);
    }
}

tl::expected<void, EngineError> apply_document_operation(DocumentSession& session, DocumentId id,
                                                         DocumentEdit edit) {
    const std::optional<std::int64_t> now = session_now(session);
    const CalendarDate today = pdf_date_now(session);
    OpenDocument* found = find_document(session, id);
    if (found == nullptr) return tl::unexpected(EngineError::no_such_document());
    OpenDocument& open = *found;

    EditContext context;
    context.name_seed = (id << 48) ^ open.edit_counter ^ kGoldenRatio;
    if (now) {
        context.name_seed ^= rotl(static_cast<std::uint64_t>(*now), 17) ^ (subsecond_nanos() << 32);
        context.now_text = pdf_date_string(*now);
    }
    context.now = today;
    context.page_count = open.inspection.pages.size();

    if (!open.document)
        return tl::unexpected(EngineError::not_editable(open.read_only_reason.value_or("")));
    if (const auto& security = open.document->read_security()) {
        auto allowed = check_edit_permission(
            edit, static_cast<std::uint32_t>(security->dictionary.p), !security->restricted);
        if (!allowed) return tl::unexpected(allowed.error());
    }

    OperationLabel label = operation_undo_label(edit);
    cos::Document working = *open.document;
    auto executed = run_guarded([&] { return execute_document_edit(working, edit, context); });
    if (!executed) {
        return tl::unexpected(EngineError::message(label.text + " failed unexpectedly (" +
                                                   executed.error() +
                                                   "); the document was not changed"));
    }
    if (!*executed) return tl::unexpected(executed->error());
    label = label_after_renames(edit, context.renamed_fields, working);

    if (has_signed_signature(open) && due_for_rewrite(working) &&
        !due_for_rewrite(*open.document)) {
        return tl::unexpected(EngineError::signed_rewrite(operation_undo_label(edit).text));
    }

    // Install the working copy. What the history loses on the way (its oldest
    // entry, the redo list) is held until the refresh succeeded, so a failed
    // refresh leaves the history exactly as it was.
    const EditCategory category = edit_category(edit);
    UndoEntry entry{label, std::move(*open.document), open.user_password, open.owner_password,
                    category};
    open.document = std::move(working);
    if (auto passwords = passwords_after_edit(edit)) {
        open.user_password = passwords->first;
        open.owner_password = passwords->second;
    }
    open.undo.push_back(std::move(entry));
    std::optional<UndoEntry> dropped_oldest;
    if (open.undo.size() > kMaxUndoEntries) {
        dropped_oldest = std::move(open.undo.front());
        open.undo.pop_front();
    }
    std::deque<UndoEntry> earlier_redo = std::move(open.redo);
    open.redo.clear();

    sync_open_password(open);
    auto refreshed = run_guarded([&] { return refresh_after_operation(open, category); });
    tl::expected<void, EngineError> outcome =
        refreshed ? std::move(*refreshed)
                  : tl::expected<void, EngineError>(
                        tl::unexpected(EngineError::reopen_failed(refreshed.error())));
    if (!outcome) {
        UndoEntry restored = std::move(open.undo.back());
        open.undo.pop_back();
        open.document = std::move(restored.document);
        open.user_password = std::move(restored.user_password);
        open.owner_password = std::move(restored.owner_password);
        if (dropped_oldest) open.undo.push_front(std::move(*dropped_oldest));
        open.redo = std::move(earlier_redo);
        sync_open_password(open);
        auto rolled_back = run_guarded([&] { return commit_document_edits(open); });
        if (!rolled_back || !*rolled_back) respawn_render_pool(open);
        return outcome;
    }

    open.modified = true;
    open.edit_counter += 1;
    open.generation += 1;
    open.script_output.notices.insert(open.script_output.notices.end(), context.notices.begin(),
                                      context.notices.end());
    append_unique_notes(open.inspection.warnings, std::vector<std::string>(open.notes));
    return {};
}

namespace {

tl::expected<OperationLabel, EngineError> step_history(DocumentSession& session, DocumentId id,
                                                       bool undo) {
    OpenDocument* found = find_document(session, id);
    if (found == nullptr) return tl::unexpected(EngineError::no_such_document());
    OpenDocument& open = *found;
    const EngineError empty =
        undo ? EngineError::nothing_to_undo() : EngineError::nothing_to_redo();
    std::deque<UndoEntry>& from = undo ? open.undo : open.redo;
    std::deque<UndoEntry>& to = undo ? open.redo : open.undo;
    if (!open.document || from.empty()) return tl::unexpected(empty);

    UndoEntry entry = std::move(from.back());
    from.pop_back();
    std::swap(entry.document, *open.document);
    std::swap(entry.user_password, open.user_password);
    std::swap(entry.owner_password, open.owner_password);
    const OperationLabel label = entry.label;
    const EditCategory category = entry.category;
    to.push_back(std::move(entry));

    sync_open_password(open);
    auto refreshed = run_guarded([&] { return refresh_after_operation(open, category); });
    if (!refreshed || !*refreshed) {
        respawn_render_pool(open);
        return tl::unexpected(refreshed ? refreshed->error()
                                        : EngineError::reopen_failed(refreshed.error()));
    }
    open.modified = true;
    open.edit_counter += 1;
    open.generation += 1;
    return label;
}

}  // namespace

tl::expected<OperationLabel, EngineError> undo_document_edit(DocumentSession& session,
                                                             DocumentId id) {
    return step_history(session, id, true);
}

tl::expected<OperationLabel, EngineError> redo_document_edit(DocumentSession& session,
                                                             DocumentId id) {
    return step_history(session, id, false);
}

}  // namespace kv::engine
