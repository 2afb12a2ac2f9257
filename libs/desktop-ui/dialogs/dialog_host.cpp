#include "desktop-ui/dialogs/dialog_host.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/commands/document_service.h"
#include "desktop-ui/dialogs/page_choices.h"
#include "desktop-ui/dialogs/page_jobs.h"
#include "desktop-ui/dialogs/password_rules.h"
#include "desktop-ui/dialogs/properties_model.h"
#include "desktop-ui/recovery_store.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/view/autosave.h"
#include "engine/revision_open.h"

namespace desktop_ui::dialogs {
namespace {

constexpr std::string_view kProtectPrefix = "protect.";

bool apply(AppState& state, kv::engine::DocumentEdit edit) {
    auto documents = engine_document_service(state);
    return apply_edit(state, *documents, std::move(edit));
}

std::uint64_t active_page_count(const AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return 0;
    const auto* doc = session_document(state, state.tabs[*state.active_tab].doc_id);
    return doc ? doc->inspection.pages.size() : 0;
}

// The property changes as one undoable step; none without changes.
std::optional<kv::engine::DocumentEdit> properties_batch(const AppState& state) {
    auto edits = pending_property_edits(state);
    if (!edits || edits->empty()) return std::nullopt;
    kv::engine::DocumentEdit batch;
    batch.kind = kv::engine::EditKind::Batch;
    batch.label = "Change document properties";
    batch.members = std::move(*edits);
    return batch;
}

void apply_recovery(AppState& state, RecoveryChoice choice) {
    std::vector<std::string> keys;
    for (const auto& entry : state.recovery_entries) keys.push_back(entry.key);
    if (choice == RecoveryChoice::Discard) {
        view::discard_recovery_snapshots(state, keys);
        return;
    }
    view::recover_snapshots(
        state, keys, [&state](const RecoveryMeta& meta) -> std::optional<std::string> {
            if (!state.recovery_folder) return std::string("the recovery folder is unknown");
            auto bytes = read_recovery_snapshot(RecoveryStore{*state.recovery_folder}, meta.key);
            if (!bytes) return bytes.error().message();
            return open_recovered_snapshot(
                state, meta, std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)));
        });
}

void apply_replace(AppState& state) {
    auto taken = std::move(state.dialog_states.replace_pages);
    state.dialog_states.replace_pages.reset();
    if (!taken) return;
    const auto* view = active_view(state);
    const auto* app = active_document(state);
    const bool same =
        view != nullptr && view->doc_id == taken->document && app != nullptr &&
        (!taken->document_known || app->change_generation == taken->document_revision);
    if (!same) {
        set_status(state,
                   "The document changed while you were choosing a file, so "
                   "nothing was changed.");
        return;
    }
    const ReplaceRun run = clamp_replace(*taken, active_page_count(state));
    if (!run.enough_pages || !taken->replacement_bytes) return;
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::ReplacePages;
    std::vector<std::uint64_t> theirs;
    for (std::uint64_t i = 0; i < run.length; ++i) {
        edit.pages.push_back(taken->first - 1 + i);
        theirs.push_back(taken->start - 1 + i);
    }
    edit.other_pages = std::move(theirs);
    edit.other_bytes = taken->replacement_bytes;
    edit.name = taken->replacement_name;
    apply(state, std::move(edit));
}

void apply_rotation(AppState& state) {
    auto* view = active_view(state);
    const auto* doc = active_session_document(state);
    if (view == nullptr || doc == nullptr) return;
    std::vector<bool> landscape;
    for (const auto& page : doc->inspection.pages) landscape.push_back(page.size[0] > page.size[1]);
    const auto& settings = state.dialog_states.rotate;
    auto pages = rotation_targets(settings, landscape, view->selected_pages, view->current_page);
    if (pages.empty()) {
        set_status(state, "No pages match those choices");
        return;
    }
    kv::engine::DocumentEdit edit;
    edit.kind = kv::engine::EditKind::RotatePages;
    edit.pages = std::move(pages);
    edit.degrees = rotation_degrees(settings.direction);
    apply(state, std::move(edit));
}

}  // namespace

tl::expected<void, std::string> open_saved_revision(AppState& state, std::uint64_t revision) {
    const auto* doc = active_session_document(state);
    // The revision ends are offsets into the bytes the object layer loaded,
    // which stay the loaded file's even after a save rewrote it.
    const auto source = doc && doc->document ? doc->document->file_bytes() : nullptr;
    if (!source) return tl::unexpected(std::string(tr("the document has no saved file")));
    const auto ends = doc->document->revision_ends();
    if (revision == 0 || revision > ends.size())
        return tl::unexpected(std::string(tr("the file has no such revision")));
    const auto end = std::min<std::uint64_t>(ends[revision - 1], source->size());
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(
        source->begin(), source->begin() + static_cast<std::ptrdiff_t>(end));
    auto opened = open_loaded_document(state, kv::engine::revision_title(doc->name, revision),
                                       std::nullopt, std::move(bytes), true);
    if (!opened) return tl::unexpected(opened.error());
    return {};
}

bool dialog_closes(const DialogRequests& requests, const ModalInput& input) {
    return requests.close || input.backdrop_click || input.escape || requests.open_revision ||
           (requests.command_after && requests.command_after->starts_with(kProtectPrefix));
}

std::optional<OpenDialog> open_dialog_of(const AppState& state) {
    if (!state.dialog) return std::nullopt;
    return OpenDialog{*state.dialog, state.dialog_detail};
}

void open_dialog(AppState& state, DialogKind kind, std::uint8_t detail) {
    auto& s = state.dialog_states;
    const auto* view = active_view(state);
    const auto* doc = active_session_document(state);
    const std::uint64_t pages = doc ? doc->inspection.pages.size() : 0;
    switch (kind) {
        case DialogKind::Protect:
            s.protect = fresh_protect_state();
            break;
        case DialogKind::PageBoxes:
            s.page_boxes.cached_box = kNoCachedBox;
            break;
        case DialogKind::NumberPages:
            if (view != nullptr) {
                if (view->selected_pages.empty()) {
                    s.number_pages.first_page = s.number_pages.last_page = view->current_page + 1;
                } else {
                    s.number_pages.first_page = *view->selected_pages.begin() + 1;
                    s.number_pages.last_page = *view->selected_pages.rbegin() + 1;
                }
            }
            break;
        case DialogKind::Extract:
            s.extract.file_name = doc ? extract_file_name(doc->name) : std::string();
            break;
        case DialogKind::RotatePages:
            s.rotate.last_page = std::max<std::uint64_t>(pages, 1);
            s.rotate.scope = view != nullptr && !view->selected_pages.empty() ? 1 : 0;
            break;
        default:
            break;
    }
    state.dialog = kind;
    state.dialog_detail = detail;
}

void drop_dialog_working_copies(AppState& state, std::optional<DialogKind> closing,
                                bool images_taken) {
    auto& s = state.dialog_states;
    s.properties.reset();
    s.initial_view.reset();
    if (closing == DialogKind::Protect) s.protect = fresh_protect_state();
    if (closing == DialogKind::CreateImages && !images_taken) s.create_images.images.reset();
}

void finish_dialog_frame(AppState& state, OpenDialog open, DialogRequests& requests,
                         const ModalInput& input) {
    // What the confirmed dialog asks for is taken from its working copies
    // before closing drops them.
    std::optional<kv::engine::DocumentEdit> properties;
    if (requests.apply_properties) properties = properties_batch(state);
    std::optional<kv::engine::DocumentEdit> protection;
    if (requests.apply_protect) protection = protect_edit(state.dialog_states.protect);
    if (dialog_closes(requests, input)) {
        state.dialog.reset();
        state.dialog_detail = 0;
        drop_dialog_working_copies(state, open.kind, requests.create_images);
    } else if (state.dialog && OpenDialog{*state.dialog, state.dialog_detail} == open) {
        // A request made elsewhere this frame (a command opening another
        // dialog) wins over the dialog's own switch.
        state.dialog = requests.next_dialog.kind;
        state.dialog_detail = requests.next_dialog.detail;
    }
    if (properties) apply(state, std::move(*properties));
    if (requests.apply_page_labels && requests.page_labels_edit)
        apply(state, std::move(*requests.page_labels_edit));
    if (protection) {
        if (apply(state, std::move(*protection))) {
            state.dialog_states.protect = fresh_protect_state();
            set_status(state, "Password protection will be applied when you save");
        }
    }
    if (requests.apply_page_boxes) {
        const auto* doc = active_session_document(state);
        const auto* view = active_view(state);
        if (doc != nullptr && doc->document && view != nullptr) {
            const auto boxes = read_page_boxes(*doc->document);
            const auto targets =
                page_box_targets(state.dialog_states.page_boxes, view->current_page, boxes.size());
            if (auto edit = page_boxes_edit(state.dialog_states.page_boxes, boxes, targets))
                apply(state, std::move(*edit));
        }
        state.dialog_states.page_boxes.cached_box = kNoCachedBox;
    }
    if (requests.apply_replace_pages) apply_replace(state);
    if (requests.rotate_confirmed) apply_rotation(state);
    if (requests.extract_confirmed) start_extract(state);
    if (requests.split_request) start_split(state, *requests.split_request);
    if (requests.create_images) {
        auto images = std::move(state.dialog_states.create_images.images);
        state.dialog_states.create_images.images.reset();
        const auto& s = state.dialog_states.create_images;
        std::optional<double> dpi;
        if (s.dpi_mode == ImageDpiMode::Points) dpi = 72.0;
        if (s.dpi_mode == ImageDpiMode::Custom) dpi = s.custom_dpi;
        if (images && !images->empty()) {
            if (auto made = create_pdf_from_images(state, *images, dpi); !made)
                set_status_fmt(state, "Couldn't create a PDF: {e}", {{"e", made.error()}});
        }
    }
    if (requests.open_revision) {
        if (auto opened = open_saved_revision(state, *requests.open_revision); !opened)
            set_status_fmt(state, "Couldn't open revision {n}: {e}",
                           {{"n", std::to_string(*requests.open_revision)}, {"e", opened.error()}});
    }
    if (requests.recovery_choice != RecoveryChoice::Undecided)
        apply_recovery(state, requests.recovery_choice);
    if (requests.revert_confirmed) {
        auto documents = engine_document_service(state);
        revert_to_saved(state, *documents);
    }
    if (requests.command_after && state.hooks.run_command)
        state.hooks.run_command(state, *requests.command_after);
}

}  // namespace desktop_ui::dialogs
