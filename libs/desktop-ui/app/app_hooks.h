#pragma once
// Entry points of the interface subsystems that the per-frame update and the
// creator call (commands, document views, dialogs, tools). Each subsystem
// installs its own when it is wired in; an empty hook does nothing, so the
// update's steps and their order stay the same whatever is installed.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/frame/input_events.h"

namespace desktop_ui {

struct AppState;
class FrameContext;

// A command-table row with a shortcut.
struct ShortcutRow {
    std::string command;
    std::string key;
    bool command_modifier = false;  // Ctrl here
    bool shift = false;
    bool ctrl = false;
    bool allowed_in_text_fields = false;
};

// The product's web page, shown when the update check could not start the
// launcher program.
inline constexpr std::string_view kProductPageAddress = "https://kelvora.com/pdf";

struct AppHooks {
    // Makes a new document from a picture; false when nothing was made.
    std::function<tl::expected<bool, std::string>(
        AppState&, const std::string& name, std::shared_ptr<const std::vector<std::uint8_t>> bytes)>
        new_document_from_image;
    // The command dispatcher.
    std::function<void(AppState&, std::string_view command)> run_command;
    // The command table's rows that have a shortcut, in table order.
    std::function<std::vector<ShortcutRow>()> shortcut_rows;
    // Whether the tab has unsaved work; by default its document's modified mark.
    std::function<bool(const AppState&, std::size_t tab)> tab_has_unsaved_work;
    // Answers the close prompt: 0 don't save, 1 save, 2 cancel.
    std::function<void(AppState&, FrameContext&, int answer)> answer_close_prompt;
    std::function<void(AppState&)> watch_open_files;
    std::function<void(AppState&, DocId)> script_effects;
    // The active view's transient interaction mode (the state Escape cancels).
    std::function<bool(const AppState&, std::size_t tab)> has_transient_mode;
    std::function<void(AppState&, std::size_t tab)> clear_transient_mode;
    std::function<void(AppState&, std::size_t tab, bool inactive)> set_view_inactive;
    std::function<bool(const AppState&, std::size_t tab)> in_place_edit_open;
    // Select all, page-tool keys, fill-and-sign keys, view keys, copying and
    // the canvas step of the active tab.
    std::function<void(AppState&, FrameContext&, std::size_t tab)> active_tab_keys;
    // Commits a finished in-place edit; false when the commit failed.
    std::function<bool(AppState&)> end_active_edit_mode;
    // OCR, optimise, compression, line-art, preview reset and action runner.
    std::function<void(AppState&)> tool_steps;
    // Where dropped files go before they are opened as documents: true when
    // the hook took them (signature dialog, page grid, combine page).
    std::function<bool(AppState&, FrameContext&, const std::vector<std::string>& paths)>
        route_dropped_files;
    // A pending drop on the page grid (step 11).
    std::function<void(AppState&, FrameContext&)> insert_pending_page_drop;
    // View options of the interface-option vocabulary (page, zoom, ...): an
    // error text, or none when applied; called only while a view exists.
    std::function<std::optional<std::string>(AppState&, std::string_view key,
                                             std::string_view value)>
        view_option;
    // Carries out a create-from-files outcome (files already read).
    std::function<void(
        AppState&, std::uint64_t kind, std::uint64_t value,
        std::vector<std::pair<std::string, std::shared_ptr<const std::vector<std::uint8_t>>>>
            files)>
        create_pdf_from_bytes;
    // Reopens the previous run's documents (the creator calls it before it
    // opens the command line's documents).
    std::function<void(AppState&, const std::vector<std::string>& documents)> reopen_last_session;
    // Lifts the document's permission restrictions with its permissions
    // password; the error "the password is incorrect" asks again.
    std::function<tl::expected<void, std::string>(AppState&, DocId, const std::string& password)>
        lift_permission_restrictions;
    // Opens a web address with the system.
    std::function<void(std::string_view address)> open_web_address;
};

}  // namespace desktop_ui
