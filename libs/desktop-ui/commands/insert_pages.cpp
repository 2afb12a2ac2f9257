#include <algorithm>
#include <filesystem>
#include <limits>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/app_commands.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/view/view_selection.h"

namespace desktop_ui {
namespace {

using kv::engine::DocumentEdit;
using kv::engine::EditKind;

std::string file_name_of(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return b > std::numeric_limits<std::uint64_t>::max() - a
               ? std::numeric_limits<std::uint64_t>::max()
               : a + b;
}

// Starts the picker for PDF files; the chosen files are read on the picker
// thread and inserted when the frame takes the answer.
void start_insert_picker(AppState& state, std::optional<std::uint64_t> position) {
    const view::DocView* view = active_view(state);
    if (view == nullptr || session_document(state, view->doc_id) == nullptr) {
        command_status(state, "Open a document first");
        return;
    }
    const DocId doc = view->doc_id;
    PickerDialog dialog;
    dialog.kind = PickerKind::OpenMany;
    dialog.filters = {{"PDF", {"pdf"}}};
    DocumentGuard guard;
    guard.form = DocumentGuard::Document{doc};

    start_app_file_picker(state, std::move(dialog), std::move(guard),
                          [doc, position](AppState& later, const std::vector<PickedFile>& files) {
                              auto documents = engine_document_service(later);
                              insert_picked_files(later, *documents, doc, files, position);
                          });
}

}  // namespace

void insert_pages_default(AppState& state) {
    start_insert_picker(state, std::nullopt);
}

void insert_pages_from_file(AppState& state, InsertPlace place, std::uint64_t position) {
    start_insert_picker(state,
                        place == InsertPlace::GridGap ? std::optional(position) : std::nullopt);
}

void insert_picked_files(AppState& state, DocumentService& documents, DocId doc,
                         const std::vector<PickedFile>& files,
                         std::optional<std::uint64_t> position) {
    const view::DocView* view = active_view(state);
    if (view == nullptr || view->doc_id != doc) return;
    const kv::engine::OpenDocument* document = session_document(state, doc);
    if (document == nullptr) return;
    const std::uint64_t page_count = document->inspection.pages.size();
    std::uint64_t at = position ? *position
                       : view->selected_pages.empty()
                           ? saturating_add(view->current_page, 1)
                           : saturating_add(*view->selected_pages.rbegin(), 1);
    at = std::min(at, page_count);
    const std::uint64_t first = at;

    for (const PickedFile& file : files) {
        const std::string name = file_name_of(file.path);
        if (!file.bytes) {
            command_status(state, "Couldn't read {name}: {e}",
                           {{"name", name}, {"e", file.bytes.error()}});
            continue;
        }
        auto count = kv::engine::page_count_of_bytes(name, *file.bytes);
        if (!count) {
            state.status = count.error().message();  // the engine's own words
            state.status_age = 0.0;
            continue;
        }
        DocumentEdit insert;
        insert.kind = EditKind::InsertPagesFrom;
        insert.name = name;
        insert.other_bytes = *file.bytes;
        insert.target = at;
        // apply_edit works on the active tab, which the guard and the check
        // above keep on this document.
        if (!apply_edit(state, documents, std::move(insert))) continue;
        at = saturating_add(at, *count);
        view = active_view(state);
        if (view == nullptr || view->doc_id != doc) return;
    }
    view::DocView* now = active_view(state);
    if (at == first || now == nullptr || now->doc_id != doc) return;
    std::vector<std::uint64_t> inserted;
    for (std::uint64_t page = first; page < at; ++page) inserted.push_back(page);
    view::select_pages(*now, inserted);
}

}  // namespace desktop_ui
