#pragma once
// The home page shown while no document tab is active: welcome header,
// community card, recommended tool cards, pinned folders with their newest
// PDFs, recent files and the privacy note.

#include <optional>
#include <string>

#include "desktop-ui/panels/home_folders.h"

namespace desktop_ui {
struct AppState;
}

namespace ui_imgui::panels {

// What the page leaves for its owner once drawn: a file to open (no tab
// showed it already), a command to run ("file.clear_recent"), the folder
// picker to show, the open-file dialog to show, a status message.
struct HomeFollowUp {
    std::optional<std::string> open_path;
    std::optional<std::string> command;
    bool pick_folder = false;
    bool open_file_dialog = false;
    std::optional<std::string> status;
};

// Draws the page into the current window and carries out what needs nothing
// outside the application state: switching to a tab that shows a clicked
// file, removing a recent entry, unpinning, expanding, opening a tool. `now`
// is the toolkit's input time (seconds) for the folder scan.
HomeFollowUp home_page(desktop_ui::AppState& state, desktop_ui::FolderScanState& folders,
                       double now);

}  // namespace ui_imgui::panels
