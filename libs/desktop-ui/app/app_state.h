#pragma once
// The one record that holds everything the desktop interface knows between
// two frames: documents and tabs, the open dialog and prompts, the status
// message, the workspace, the preferences, and the handles through which
// background work and outside requests reach the interface thread. Touched
// only on the interface thread; the shared handles carry their own locks.

#include <atomic>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "desktop-ui/app/app_hooks.h"
#include "desktop-ui/app/channels.h"
#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/app/ui_enums.h"
#include "desktop-ui/commands/commands_state.h"
#include "desktop-ui/comments/comment_props.h"
#include "desktop-ui/comments/link_dialog.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/control_channel.h"
#include "desktop-ui/dialogs/dialog_states.h"
#include "desktop-ui/recovery_store.h"
#include "desktop-ui/settings_record.h"
#include "desktop-ui/view/autosave_state.h"
#include "desktop-ui/view/doc_view.h"
#include "engine/session.h"
#include "render/open_error.h"

namespace desktop_ui {

using SharedBytes = kv::engine::SharedBytes;

// The file's metadata as it was read, for noticing outside changes.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    bool operator==(const FileStamp&) const = default;
};

// Where to go once a document is open (a link to another PDF).
struct Destination {
    std::variant<std::uint64_t, std::string> target;  // page index or named destination
};

// The snapshot an open job recovers.
struct RecoveryRecord {
    std::string key;
    std::string name;
    std::optional<std::string> original_path;
    std::uint64_t saved_at = 0;  // seconds since 1970
};

// One open document of the application: the engine's record of it (bytes,
// object store, undo, render pool) and what the interface keeps beside it.
struct AppDocument {
    DocId id = 0;
    kv::engine::OpenDocument doc;
    // Advanced by every change of the document; file-dialog outcomes chosen
    // for an older generation are dropped.
    std::uint64_t change_generation = 0;
    // Advanced whenever the document was (re)read from its file.
    std::uint64_t file_generation = 0;
    // A recovered snapshot remembers the file it came from, but saving there
    // asks first: the file may have been changed since the snapshot was taken.
    std::optional<std::string> recovered_from;
};

// What an open, reload or recover worker sends back: exactly one message.
struct OpenMessage {
    struct Image {
        SharedBytes bytes;
    };
    struct Loaded {
        SharedBytes bytes;
        tl::expected<kv::engine::OpenDocument, kv::render::OpenError> result;
    };
    struct ReadFailed {
        std::string error;
    };
    struct LinkFailed {
        std::string reason;
    };
    struct RecoverFailed {
        std::string error;
    };
    struct OpenFailed {
        std::string reason;
    };
    std::uint64_t token = 0;
    std::variant<Image, Loaded, ReadFailed, LinkFailed, RecoverFailed, OpenFailed> body;
};

// One open job in flight.
struct PendingOpen {
    ResultReceiver<OpenMessage> result;
    std::uint64_t token = 0;
    std::string name;
    std::optional<std::string> path;
    std::optional<RecoveryRecord> recovery;
    std::optional<FileStamp> file_stamp;
    std::optional<Destination> destination;
    std::optional<std::string> follow_up;
    bool activate = true;
};

// The prompt for the password of a protected document being opened; holds
// everything needed to retry without reading the file again.
struct PasswordPrompt {
    std::string name;
    std::string password;
    std::optional<std::string> path;
    std::optional<std::string> error;
    std::optional<RecoveryRecord> recovery;
    std::optional<FileStamp> file_stamp;
    std::optional<Destination> destination;
    std::optional<std::string> follow_up;
    bool activate = true;
    SharedBytes bytes;
};

// The prompt for the permissions password that lifts a document's restrictions.
struct PermissionsPrompt {
    std::string name;
    std::string password;
    std::optional<std::string> error;
    DocId doc = 0;
    std::optional<std::string> follow_up;
};

// The unsaved-changes prompt: for the whole window, or for closing one tab.
struct ClosePrompt {
    std::optional<std::size_t> tab;  // none: the window is closing
    // The card's answer, carried out by the next frame's update: 0 don't
    // save, 1 save, 2 cancel.
    std::optional<int> answer;
};

// A command id queued for the next frame, for any document or bound to one.
struct QueuedCommand {
    std::string command;
    std::optional<DocId> doc;
};

// The document a file-dialog outcome was chosen for.
struct DocumentGuard {
    struct None {};
    struct Document {
        DocId doc = 0;
    };
    struct AtGeneration {
        DocId doc = 0;
        std::uint64_t generation = 0;
    };
    std::variant<None, Document, AtGeneration> form;
};

struct AppState;
class OpenQueue;

// A finished native file dialog; no paths: cancelled.
struct PickerOutcome {
    DocumentGuard guard;
    std::vector<std::string> paths;
    std::function<void(AppState&, const std::vector<std::string>&)> completion;
};

struct CreatePickerOutcome {
    DocumentGuard guard;
    std::uint64_t kind = 0;
    std::uint64_t value = 0;
    std::vector<std::pair<std::string, SharedBytes>> files;
};

// A file dropped on a page grid, waiting for its insertion position.
struct DroppedFile {
    std::string name;
    std::variant<std::string, SharedBytes> source;  // absolute path or the dropped bytes
};

// A progress record shared with a running export.
struct ExportProgress {
    struct NothingYet {};
    struct Running {};
    struct Finished {
        std::string message;
    };
    std::uint64_t done = 0;
    std::uint64_t total = 0;
    std::variant<NothingYet, Running, Finished> outcome;
};

struct UpdateCheckResult {
    struct Failed {
        std::string error;
    };
    struct HandedOver {
        bool show_product_page = false;
    };
    struct Versions {
        std::string current;
        std::string latest;
    };
    std::variant<Failed, HandedOver, Versions> value;
};

struct UpdateCheck {
    struct Idle {};
    struct Checking {
        ResultReceiver<UpdateCheckResult> result;
    };
    std::variant<Idle, Checking, UpdateCheckResult> state = Idle{};
};

struct Printer {
    std::string name;
    bool is_default = false;
};

// One print job: success with a message (possibly empty) or an error text.
struct PrintJob {
    std::string printer;
    ResultReceiver<tl::expected<std::string, std::string>> result;
};

// The system animation setting: on, off, or no answer.
enum class SystemMotion : std::uint8_t { On, Off, NoAnswer };

// The file watcher's record: what each document's file looked like when read.
struct FileWatch {
    std::map<DocId, FileStamp> stamps;
    std::map<DocId, std::uint64_t> counters;
};

// Modifier keys held during a wheel gesture.
struct WheelModifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool super = false;
    bool operator==(const WheelModifiers&) const = default;
};

// The last comment tool chosen in each of the three comment toolbar groups
// (indexes into the comment tool ids).
using LastCommentTools = std::array<std::uint8_t, 3>;
inline constexpr LastCommentTools kDefaultLastCommentTools = {0, 2, 6};  // note, highlight, ink

struct AppState {
    // Tabs and documents.
    std::optional<std::size_t> active_tab;
    std::vector<AppDocument> documents;
    std::vector<DocView> tabs;
    // The last document id handed out: ids start at 1 and are never reused.
    DocId next_doc_id = 0;
    // The document-open worker's job queue; closed when replaced or dropped.
    std::shared_ptr<OpenQueue> open_queue;
    // Asks the window for a frame; callable from any thread.
    std::function<void()> request_frame;
    std::vector<PendingOpen> pending_opens;
    std::uint64_t next_open_token = 0;
    std::vector<QueuedCommand> queued_commands;

    // Dialogs, prompts and recovery.
    std::optional<DialogKind> dialog;
    std::uint8_t dialog_detail = 0;
    std::optional<DialogKind> dialog_seen;
    std::uint8_t dialog_detail_seen = 0;
    std::uint64_t dialog_generation = 0;
    std::optional<PasswordPrompt> password_prompt;
    std::optional<PermissionsPrompt> permissions_prompt;
    std::optional<ClosePrompt> close_prompt;
    bool link_prompt = false;
    bool remote_link_prompt = false;
    bool create_pdf_prompt = false;
    bool update_window_open = false;
    // The pictures the create-from-images dialog starts with.
    std::vector<std::string> create_images_paths;
    std::vector<RecoveryMeta> recovery_entries;
    std::optional<std::filesystem::path> recovery_folder;
    // The dialogs' own settings and working copies.
    dialogs::DialogStates dialog_states;

    // Status and progress.
    std::optional<std::string> status;
    double status_age = 0.0;
    std::optional<std::pair<std::string, float>> progress;
    std::shared_ptr<SharedSlot<ExportProgress>> export_progress;

    // Workspace, panels and theme. The mode, side panel and pending panel
    // activations live in the workspace-mode record.
    WorkspaceModeState workspace;
    std::uint8_t quick_tool = 0;
    std::uint8_t quick_tool_detail = 0;
    bool left_panel_open = true;
    LeftPanelView left_panel;
    bool palette_open = false;
    std::string palette_query;
    std::optional<WorkspaceMode> mode_override;
    bool tools_expanded = false;
    LastCommentTools last_comment_tools = kDefaultLastCommentTools;
    // The comment summary's sort order for this run (page, author, date, type).
    std::uint8_t comment_summary_order = 0;
    // The link properties dialog's record while it is open.
    std::optional<comments::LinkDialogState> link_dialog;
    // The comment properties dialog's record while it is open.
    std::optional<comments::CommentPropsState> comment_props;
    std::uint64_t quick_tool_stamp = 0;
    bool combine_open = false;
    bool combine_showing = false;
    bool dark_mode = false;
    bool fonts_installed = false;
    std::uint8_t font_script = 0;

    // System animation setting.
    std::function<SystemMotion()> motion_source;
    double motion_polled_at = -std::numeric_limits<double>::infinity();
    bool system_reduce_motion = false;

    // The widget tree of the last drawn frame, for the control channel.
    WidgetSnapshot widgets;

    // Services wired at start.
    std::optional<ControlState> control;
    std::function<std::optional<std::vector<std::string>>()> instance_requests;
    std::shared_ptr<std::function<bool()>> launcher_callback;
    std::shared_ptr<std::function<std::vector<Printer>()>> printer_list_provider;
    bool use_certificate_store = false;

    // Entry points of the other interface subsystems.
    AppHooks hooks;

    // The persisted preferences, stored under "orvane".
    PersistedSettings settings;

    // Per-frame update: open inboxes.
    bool interface_in_use = false;
    std::shared_ptr<SharedQueue<std::pair<std::string, SharedBytes>>> memory_open_queue =
        std::make_shared<SharedQueue<std::pair<std::string, SharedBytes>>>();
    std::shared_ptr<SharedQueue<std::pair<std::string, SharedBytes>>> deferred_open_queue =
        std::make_shared<SharedQueue<std::pair<std::string, SharedBytes>>>();
    std::shared_ptr<SharedQueue<std::pair<std::string, std::string>>> open_error_queue =
        std::make_shared<SharedQueue<std::pair<std::string, std::string>>>();
    bool open_in_place = false;
    FileWatch file_watch;

    // Page drops.
    std::optional<std::vector<DroppedFile>> pending_page_drop;
    DocId pending_page_drop_doc = 0;
    double pending_page_drop_until = 0.0;

    // File-dialog outcomes.
    std::shared_ptr<SharedQueue<CreatePickerOutcome>> create_picker_outcomes =
        std::make_shared<SharedQueue<CreatePickerOutcome>>();
    std::shared_ptr<SharedQueue<PickerOutcome>> picker_outcomes =
        std::make_shared<SharedQueue<PickerOutcome>>();
    std::shared_ptr<std::atomic<bool>> file_dialog_open =
        std::make_shared<std::atomic<bool>>(false);

    // Window close and autosave.
    std::shared_ptr<std::atomic<bool>> unsaved_changes_flag =
        std::make_shared<std::atomic<bool>>(false);
    std::function<void(bool)> unsaved_changes_listener;
    bool close_confirmed = false;
    double autosaved_at = 0.0;
    view::AutosaveState autosave;

    // Background jobs.
    UpdateCheck update_check;
    std::optional<ResultReceiver<std::vector<Printer>>> printer_list_job;
    std::vector<Printer> printers;
    std::optional<std::string> selected_printer;
    bool printers_loading = false;
    bool printer_chosen = false;
    std::vector<PrintJob> print_jobs;

    // Interface scale and scrolling.
    float interface_zoom = 1.0F;
    std::optional<float> applied_zoom;
    std::optional<WheelModifiers> wheel_modifiers;

    // Keyboard.
    bool full_screen = false;
    std::optional<std::uint8_t> held_tool;

    // The command layer: page clipboard, close sequence, deferred tab actions.
    CommandsState commands;
};

// The document with the id, or null.
AppDocument* find_app_document(AppState& state, DocId id);
const AppDocument* find_app_document(const AppState& state, DocId id);

// The active tab's view and document; null when no tab is active, the index
// names no tab, or the tab's document is gone.
DocView* active_view(AppState& state);
AppDocument* active_document(AppState& state);

// The engine's record of the document, or null.
kv::engine::OpenDocument* engine_document(AppState& state, DocId id);
const kv::engine::OpenDocument* engine_document(const AppState& state, DocId id);

// Draws the next document id: 1 for the first document of a run, never reused.
DocId allocate_doc_id(AppState& state);

// At least one of the dialog and prompts that block window keys is present.
bool modal_state_present(const AppState& state);

// The mode shown in the mode bar.
inline WorkspaceMode& mode_of(AppState& state) {
    return state.workspace.workspace_mode;
}

}  // namespace desktop_ui
