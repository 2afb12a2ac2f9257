#include <sys/stat.h>

#include <filesystem>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/app_small_ops.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/settings_file_io.h"
#include "desktop-ui/view/autosave.h"

namespace desktop_ui {
namespace {

// Saved documents are readable by others unless the file said otherwise.
constexpr unsigned kDocumentFileMode = 0644;

// Closes a tab and, when no other tab shows its document, the document.
void close_tab_now(AppState& state, std::size_t tab) {
    if (tab >= state.tabs.size()) return;
    const DocId doc = state.tabs[tab].doc_id;
    state.tabs.erase(state.tabs.begin() + static_cast<std::ptrdiff_t>(tab));
    const bool shown_elsewhere =
        std::any_of(state.tabs.begin(), state.tabs.end(),
                    [&](const view::DocView& v) { return v.doc_id == doc; });
    if (!shown_elsewhere) {
        view::drop_recovery_snapshot(state, doc);
        close_session_document(state, doc);
        state.commands.tab_actions.erase(doc);
        state.file_watch.stamps.erase(doc);
    }
    if (state.active_tab) {
        if (state.tabs.empty()) {
            state.active_tab.reset();
        } else if (*state.active_tab > tab || *state.active_tab >= state.tabs.size()) {
            state.active_tab = *state.active_tab == 0 ? 0 : *state.active_tab - 1;
        }
    }
}

class AppHost : public DocumentHost {
  public:
    AppHost(AppState& state, DocumentService& documents) : state_(state), documents_(documents) {}

    std::size_t tab_count() const override { return state_.tabs.size(); }
    DocId tab_document(std::size_t tab) const override { return state_.tabs.at(tab).doc_id; }
    std::optional<std::size_t> active_tab() const override { return state_.active_tab; }
    void activate_tab(std::size_t tab) override {
        if (tab < state_.tabs.size()) state_.active_tab = tab;
    }
    void close_tab(std::size_t tab) override { close_tab_now(state_, tab); }

    std::optional<DocumentFileInfo> document_info(DocId doc) const override {
        const kv::engine::OpenDocument* d = session_document(state_, doc);
        if (d == nullptr) return std::nullopt;
        return DocumentFileInfo{d->name, d->path, d->modified};
    }
    bool tab_has_pending_work(std::size_t tab) const override {
        if (tab >= state_.tabs.size()) return false;
        if (state_.tabs[tab].pending_edit) return true;
        // Text typed in an open in-place editor is work not yet in the document.
        return state_.hooks.in_place_edit_open && state_.hooks.in_place_edit_open(state_, tab);
    }
    bool commit_document_edits(DocId doc) override {
        return desktop_ui::commit_document_edits(state_, documents_, doc);
    }

    bool prepare_for_save(DocId doc) override {
        if (!state_.settings.flatten_fill_sign) return true;
        const kv::engine::OpenDocument* before = session_document(state_, doc);
        if (before == nullptr) return true;
        const std::uint64_t revision = before->edit_counter;
        kv::engine::DocumentEdit flatten;
        flatten.kind = kv::engine::EditKind::FlattenFillAndSign;
        if (auto done = documents_.apply(doc, std::move(flatten)); !done) {
            state_.status = done.error();
            state_.status_age = 0.0;
            return false;
        }
        const kv::engine::OpenDocument* after = session_document(state_, doc);
        if (after != nullptr && after->edit_counter != revision) reload_tab_of(doc);
        return true;
    }

    tl::expected<SavedBytes, std::string> save_incremental(DocId doc) override {
        return documents_.save_incremental(doc);
    }

    tl::expected<void, std::string> write_file(const std::string& path,
                                               const SavedBytes& bytes) override {
        // An existing file keeps its permissions.
        unsigned mode = kDocumentFileMode;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) mode = info.st_mode & 07777;
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (auto written = write_file_atomic(path, view, mode); !written)
            return tl::unexpected(written.error().message());
        return {};
    }

    tl::expected<void, std::string> reopen_saved(DocId doc, const std::string& path,
                                                 SavedBytes bytes) override {
        return documents_.reopen_saved(doc, path, std::move(bytes));
    }

    void after_write(DocId doc, const std::string& path) override { record_fingerprint(doc, path); }

    void after_save(DocId doc, const std::string& path) override {
        record_fingerprint(doc, path);
        // The file now holds the work: the recovery snapshot is not needed.
        view::drop_recovery_snapshot(state_, doc);
        reload_tab_of(doc);
        for (auto& view : state_.tabs) {
            if (view.doc_id == doc) view.file_changed_on_disk = false;
        }
    }

    void status(std::string_view english,
                std::vector<std::pair<std::string, std::string>> values) override {
        command_status(state_, english, values);
    }

    PickerStart start_save_picker(DocId doc, std::string suggested_name,
                                  SaveCompletion completion) override {
        PickerDialog dialog{
            PickerKind::Save, std::nullopt, {{"PDF", {"pdf"}}}, std::move(suggested_name)};
        DocumentGuard guard;
        guard.form = DocumentGuard::Document{doc};
        return start_app_picker(
            state_, std::move(dialog), std::move(guard),
            [completion = std::move(completion)](AppState& state,
                                                 const std::vector<std::string>& chosen) {
                auto documents = engine_document_service(state);
                auto host = app_document_host(state, *documents);
                completion(*host, chosen.empty() ? std::nullopt
                                                 : std::optional<std::string>(chosen.front()));
            });
    }

    void take_last_session() override {
        LastSession session;
        for (std::size_t i = 0; i < state_.tabs.size(); ++i) {
            const kv::engine::OpenDocument* doc = session_document(state_, state_.tabs[i].doc_id);
            if (doc == nullptr || !doc->path) continue;
            session.files.push_back({*doc->path, state_.tabs[i].current_page});
            if (state_.active_tab == i) session.active = *doc->path;
        }
        state_.commands.quit_session = std::move(session);
    }
    void drop_last_session() override { state_.commands.quit_session.reset(); }
    void allow_window_close() override { state_.close_confirmed = true; }
    CloseState& close_state() override { return state_.commands.closing; }

  private:
    // Our own write is not an outside change: the watch takes the new stamp.
    void record_fingerprint(DocId doc, const std::string& path) {
        record_file_state_from_disk(state_.file_watch, doc, path);
    }
    void reload_tab_of(DocId doc) {
        for (auto& view : state_.tabs) {
            if (view.doc_id == doc) reload_view_pages(state_, view);
        }
    }

    AppState& state_;
    DocumentService& documents_;
};

}  // namespace

namespace {

// Runs on the picker thread with the chosen paths (none: cancelled) and makes
// the completion the frame will call.
using CompletionMaker =
    std::function<std::function<void(AppState&, const std::vector<std::string>&)>(
        const std::vector<std::string>& paths)>;

PickerStart start_picker_for_frame(AppState& state, PickerDialog dialog, DocumentGuard guard,
                                   CompletionMaker make_completion) {
    auto outcomes = state.picker_outcomes;
    auto wake = state.commands.wake;
    std::optional<std::vector<std::string>> preset = std::move(state.commands.preset_picker_paths);
    state.commands.preset_picker_paths.reset();
    auto deliver = [outcomes, wake, guard = std::move(guard),
                    make_completion = std::move(make_completion)](std::vector<std::string> paths) {
        PickerOutcome outcome;
        outcome.guard = guard;
        outcome.completion = make_completion(paths);
        outcome.paths = std::move(paths);
        outcomes->push(std::move(outcome));
        if (wake) wake();
    };
    const PickerStart start =
        start_picker(state.file_dialog_open, state.commands.picker, std::move(dialog),
                     std::move(preset), std::move(deliver));
    report_picker_refusal(state, start);
    return start;
}

}  // namespace

PickerStart start_app_picker(
    AppState& state, PickerDialog dialog, DocumentGuard guard,
    std::function<void(AppState&, const std::vector<std::string>&)> completion) {
    return start_picker_for_frame(
        state, std::move(dialog), std::move(guard),
        [completion = std::move(completion)](const auto&) { return completion; });
}

void report_picker_refusal(AppState& state, PickerStart start) {
    if (start == PickerStart::Busy)
        command_status(state, "Another file dialog is still open. Finish with it first.");
    if (start == PickerStart::Failed)
        command_status(state, "Couldn't show the file picker. Please try again.");
}

PickerStart start_app_file_picker(
    AppState& state, PickerDialog dialog, DocumentGuard guard,
    std::function<void(AppState&, const std::vector<PickedFile>&)> completion) {
    return start_picker_for_frame(
        state, std::move(dialog), std::move(guard),
        [completion = std::move(completion)](const std::vector<std::string>& paths)
            -> std::function<void(AppState&, const std::vector<std::string>&)> {
            if (paths.empty()) return {};
            // Read here, off the interface thread; the frame only hands the
            // bytes on.
            auto files = std::make_shared<const std::vector<PickedFile>>(read_picked_files(paths));
            return [files, completion](AppState& later, const std::vector<std::string>&) {
                completion(later, *files);
            };
        });
}

std::unique_ptr<DocumentHost> app_document_host(AppState& state, DocumentService& documents) {
    return std::make_unique<AppHost>(state, documents);
}

}  // namespace desktop_ui
