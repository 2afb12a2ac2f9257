#pragma once
// Saving, reverting and closing documents without losing work: the order of
// the steps, when a path is asked for, and every message the user sees. What
// these steps need of the application (tabs, the document session, the file
// system, the picker) comes through `DocumentHost`, so the sequences are the
// same for the running program and its tests.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/app/doc_id.h"

namespace desktop_ui {

using SavedBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

struct DocumentFileInfo {
    std::string name;                 // file name with extension, or a new document's title
    std::optional<std::string> path;  // absent for a never-saved document
    bool modified = false;
};

enum class PickerStart : std::uint8_t { Started, Busy, Failed };

class DocumentHost {
  public:
    virtual ~DocumentHost() = default;

    // Tabs.
    virtual std::size_t tab_count() const = 0;
    virtual DocId tab_document(std::size_t tab) const = 0;
    virtual std::optional<std::size_t> active_tab() const = 0;
    virtual void activate_tab(std::size_t tab) = 0;
    virtual void close_tab(std::size_t tab) = 0;

    // The session's record of a document; none once it is closed.
    virtual std::optional<DocumentFileInfo> document_info(DocId doc) const = 0;
    // Work of the tab not yet in the document: a pending edit, an open
    // in-place editor whose text changed, a typed field value, an Add-text
    // entry with text, changed text properties.
    virtual bool tab_has_pending_work(std::size_t tab) const = 0;
    // Commits the document's pending work; false when the caller must stop
    // (the reason is already in the status line).
    virtual bool commit_document_edits(DocId doc) = 0;
    // Flattens Fill & Sign items when the preference asks for it; false when
    // that failed (the reason is in the status line).
    virtual bool prepare_for_save(DocId doc) = 0;

    // The document written as an incremental update, without changing it.
    virtual tl::expected<SavedBytes, std::string> save_incremental(DocId doc) = 0;
    virtual tl::expected<void, std::string> write_file(const std::string& path,
                                                       const SavedBytes& bytes) = 0;
    // Makes the written bytes the document's content under the new path.
    virtual tl::expected<void, std::string> reopen_saved(DocId doc, const std::string& path,
                                                         SavedBytes bytes) = 0;
    // After a complete save: the file's fingerprint, the recovery snapshot,
    // the tab's page geometry and outside-change notice.
    virtual void after_save(DocId doc, const std::string& path) = 0;
    // The file was written but the document could not take the saved bytes:
    // remember the file's fingerprint all the same (it is our own write).
    virtual void after_write(DocId doc, const std::string& path) = 0;

    // Shows a message: the English template is translated, then filled.
    virtual void status(std::string_view english,
                        std::vector<std::pair<std::string, std::string>> values = {}) = 0;
    // The save picker with one "PDF" filter and the suggested name; the
    // completion runs later on the interface thread with the chosen path, or
    // with none when the user cancelled.
    // The completion gets the host of that later frame.
    using SaveCompletion = std::function<void(DocumentHost&, std::optional<std::string>)>;
    virtual PickerStart start_save_picker(DocId doc, std::string suggested_name,
                                          SaveCompletion completion) = 0;

    // Quitting: the remembered last session is taken once before the first
    // document closes, or dropped when the quit is cancelled.
    virtual void take_last_session() = 0;
    virtual void drop_last_session() = 0;
    virtual void allow_window_close() = 0;
    virtual struct CloseState& close_state() = 0;
};

// A mail program's attachment cache: a plain save there would write into a
// temporary copy, so a path is asked for instead.
bool in_mail_attachment_cache(std::string_view path);
// The name the save picker suggests.
std::string default_save_name(std::string_view document_name);

std::optional<std::size_t> tab_of_document(const DocumentHost& host, DocId doc);

enum class SaveMode : std::uint8_t { Save, SaveAs };

// True when the document was saved and reopened; false otherwise, also when a
// picker was started (the save happens when it completes).
bool save_command(DocumentHost& host, std::size_t tab, SaveMode mode);
bool save_document_to(DocumentHost& host, DocId doc, const std::string& path);
// Starts the save picker for the document; `then` runs with the result of the
// save after a path was chosen (not when the picker is cancelled).
void ask_path_and_save(DocumentHost& host, DocId doc,
                       std::function<void(DocumentHost&, bool saved)> then = {});

// Closing with unsaved changes.
enum class CloseKind : std::uint8_t { CloseDocument = 0, Quit = 1, CloseAll = 2 };
struct PendingClose {
    CloseKind kind = CloseKind::CloseDocument;
    DocId document = 0;
    friend bool operator==(const PendingClose&, const PendingClose&) = default;
};
enum class UnsavedAnswer : std::uint8_t { DontSave = 0, Save = 1, Cancel = 2 };

// The close sequence's state: the request the unsaved-changes prompt shows,
// and whether the window may close.
struct CloseState {
    std::optional<PendingClose> pending;
    bool close_allowed = false;
    bool last_session_taken = false;
};

bool tab_has_unsaved_changes(const DocumentHost& host, std::size_t tab);
void close_command(DocumentHost& host, std::size_t tab);
void close_all_command(DocumentHost& host);
// The window asked to close: closes at once when nothing is unsaved.
void quit_command(DocumentHost& host);
void answer_unsaved_prompt(DocumentHost& host, UnsavedAnswer answer);
void close_and_continue(DocumentHost& host, std::size_t tab, PendingClose request);

}  // namespace desktop_ui
