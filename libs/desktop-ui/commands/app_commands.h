#pragma once
// The command layer over the application state: applying edits through one
// labelled, undoable path, committing pending edits, undo and redo, revert,
// the page clipboard, saving and closing, deferred tab actions, and running
// commands by id.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "desktop-ui/commands/commands_state.h"
#include "desktop-ui/commands/document_service.h"
#include "desktop-ui/commands/file_picker.h"
#include "desktop-ui/commands/save_close.h"
#include "engine/document_edit.h"

namespace desktop_ui {

struct AppState;
struct DocumentGuard;
namespace view {
struct DocView;
}

// Shows a message: the English text translated, then its placeholders filled.
void command_status(AppState& state, std::string_view english,
                    const std::vector<std::pair<std::string, std::string>>& values = {});

// The view pages of the document as it is now.
bool reload_view_pages(AppState& state, view::DocView& view);

// Hands an edit to the active tab's document as one undoable step and brings
// the tab's view up to date. False when no tab is active or the edit was
// refused (the status line says why).
bool apply_edit(AppState& state, DocumentService& documents, kv::engine::DocumentEdit edit);

// Makes a link of every web and e-mail address in the page text that no link
// covers yet, and says how many.
void create_links_from_text(AppState& state, DocumentService& documents);
// Deletes every link of the active document, and says how many.
void remove_all_links(AppState& state, DocumentService& documents);

// Commits the tab's pending edit; false when the caller must stop because the
// document refused it (the edit cannot be applied and is dropped; the status
// line says why).
bool commit_text_edit(AppState& state, DocumentService& documents, std::size_t tab);
bool commit_active_tab_edits(AppState& state, DocumentService& documents);
bool commit_document_edits(AppState& state, DocumentService& documents, DocId doc);

void undo_redo(AppState& state, DocumentService& documents, bool undo);
void revert_to_saved(AppState& state, DocumentService& documents);

void copy_pages(AppState& state, DocumentService& documents, bool cut);
void paste_pages(AppState& state, DocumentService& documents);

// Inserting pages from PDF files chosen in a picker. The default place is
// after the highest selected page, else after the current page; a grid gap
// names its page position instead. The files are read on the picker thread;
// each one's pages go in as one undoable step, and the inserted pages end up
// selected.
enum class InsertPlace : std::uint8_t { Default = 0, GridGap = 1 };
void insert_pages_default(AppState& state);
void insert_pages_from_file(AppState& state, InsertPlace place, std::uint64_t position);
// The picker's answer: the chosen files as read, in order. Exposed for the
// frame's picker completion and for tests.
void insert_picked_files(AppState& state, DocumentService& documents, DocId doc,
                         const std::vector<PickedFile>& files,
                         std::optional<std::uint64_t> position);

// Starts a file picker whose answer the frame hands to `completion`; the
// refusals are shown in the status line.
PickerStart start_app_picker(
    AppState& state, PickerDialog dialog, DocumentGuard guard,
    std::function<void(AppState&, const std::vector<std::string>&)> completion);
// Says in the status line why a picker did not start (another one is open,
// or none could be shown); nothing when it started.
void report_picker_refusal(AppState& state, PickerStart start);

// Like start_app_picker for files to open: the chosen files are read on the
// picker thread, each bounded, and `completion` gets them as read (nothing
// when the picker was cancelled).
PickerStart start_app_file_picker(
    AppState& state, PickerDialog dialog, DocumentGuard guard,
    std::function<void(AppState&, const std::vector<PickedFile>&)> completion);

// The document host over the application state, for saving and closing.
std::unique_ptr<DocumentHost> app_document_host(AppState& state, DocumentService& documents);

// Leaves an action for the active tab, carried out after the frame.
void request_tab_action(AppState& state, PendingTabAction action);
// Runs the active tab's deferred action after its pending edit was committed.
bool run_pending_tab_action(AppState& state, DocumentService& documents);

// Runs a command by id under a guard; false when the id is unknown, the
// command was refused (the status line says why) or it has no step here.
bool run_command(AppState& state, DocumentService& documents, std::string_view id);
bool dispatch_command(AppState& state, DocumentService& documents, std::string_view id);

// Whether a command can run now, as menus and search show it.
bool is_command_enabled(AppState& state, const CommandSpec& spec);

}  // namespace desktop_ui
