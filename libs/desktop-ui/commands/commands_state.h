#pragma once
// What the command layer keeps between frames: the page clipboard, the close
// sequence, the deferred action of each tab, and its handles on the picker.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/app/doc_id.h"
#include "desktop-ui/commands/file_picker.h"
#include "desktop-ui/commands/save_close.h"
#include "desktop-ui/settings_record.h"

namespace desktop_ui {

// Pages copied or cut, with the source's bytes as they were at that moment,
// so a paste still works after the source tab closed. An encrypted source's
// bytes open only with its password, which travels with them (kept in memory
// only, never shown or logged).
struct PageClipboard {
    std::string source_name;
    std::vector<std::uint64_t> pages;  // ascending
    SavedBytes source_bytes;
    DocId source_document = 0;
    std::optional<std::string> source_password;
};

// An action picked in a page menu or toolbar while the frame was drawn,
// carried out after it (codes below).
struct PendingTabAction {
    static constexpr std::uint8_t kNone = 255;
    std::uint8_t code = kNone;
    std::uint8_t argument = 0;
    std::uint64_t page = 0;  // code 1
    std::string command;     // code 12
};

enum TabActionCode : std::uint8_t {
    kInsertPagesDefault = 0,
    kInsertPagesAt = 1,
    kReplacePages = 2,
    kSaveTab = 3,
    kOpenExtract = 4,
    kOpenSplit = 5,
    kCopyPages = 6,
    kPastePages = 7,
    kStartEnhancement = 8,
    kLeaveEnhancement = 9,
    kQuarterTurn = 10,
    kReapplyEnhancement = 11,
    kLeaveAndRun = 12,
};

struct CommandsState {
    std::optional<PageClipboard> page_clipboard;
    CloseState closing;
    std::map<DocId, PendingTabAction> tab_actions;
    // The dialog shown by the picker thread; zenity unless replaced.
    std::shared_ptr<PickerBackend> picker = zenity_picker();
    // Answers given in advance by the control channel: the next dialog takes
    // them instead of showing a window.
    std::optional<std::vector<std::string>> preset_picker_paths;
    // The open tabs as they were when a quit began: the tabs close one by one
    // during the quit, and this is what the settings keep as the last session.
    std::optional<LastSession> quit_session;
    // Opens a file in a tab, or brings its tab forward (set with the hooks).
    std::function<void(struct AppState&, const std::string& path)> open_path;
    // Asks the interface for a frame at once (set by the window's owner).
    std::function<void()> wake;
};

}  // namespace desktop_ui
