#pragma once
// The chrome of the main window around its central area, drawn every frame
// in this order: the title row with the document tab strip, the menu bar
// (with its keyboard entry) while it is switched on, the mode bar with the
// search field, then — after the caller drew the central area — the search
// drop-down and the command palette. What the user chose is carried out on
// the application state in the same frame, through the caller's services
// where the work belongs to other parts of the program.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/app_menus.h"
#include "desktop-ui/menus/command_menus.h"
#include "ui-imgui/menus/menu_bar.h"
#include "ui-imgui/menus/menu_widgets.h"
#include "ui-imgui/menus/mode_bar_view.h"
#include "ui-imgui/menus/palette_view.h"
#include "ui-imgui/menus/search_view.h"
#include "ui-imgui/menus/tab_strip_view.h"

namespace ui_imgui {

struct ChromeMemory {
    MenuBarMemory bar;
    MenuWidgetMemory widgets;
    TabStripMemory tabs;
    PaletteMemory palette;
    UniversalSearchMemory search;
    std::vector<std::string> closed_tab_paths;  // newest last, at most ten
};

struct ChromeServices {
    std::function<void(desktop_ui::AppState&, std::string_view)> run_command;
    // Runs a command of the palette or the search, or explains why it cannot
    // run (a task that ships later, one that needs an AI provider); falls
    // back to run_command when not given.
    std::function<void(desktop_ui::AppState&, std::string_view)> command_availability;
    std::function<void(desktop_ui::AppState&, std::string_view)> open_path;
    std::function<void(desktop_ui::AppState&)> open_file_dialog;
    // Window commands of the custom title bar.
    std::function<void()> start_window_move;
    std::function<void()> toggle_maximised;
    // The window's minimise, maximise and close for the caption buttons;
    // none: the window system draws its own frame.
    desktop_ui::WindowControl* window_control = nullptr;
    std::function<void(desktop_ui::AppState&, desktop_ui::DocId)>
        drop_snapshot;  // default: the view's
    std::function<std::optional<std::string>(std::string_view)> reveal_in_file_manager;
    std::function<desktop_ui::menus::CommandFacts(const desktop_ui::AppState&)> command_facts;
    // The appearance-settings and licences entries, which open dialogs.
    std::function<void(desktop_ui::AppState&, const desktop_ui::ViewAction&)> view_action;
    std::function<void(desktop_ui::AppState&, std::string_view tool)> open_tool;
    std::function<void(desktop_ui::AppState&, desktop_ui::WorkspaceMode)> set_mode;
    // Opens Preferences at a section, on its OCR page or with a row to bring into view.
    std::function<void(desktop_ui::AppState&, std::uint8_t section, bool ocr_page,
                       std::string_view row)>
        open_preferences;
    // Tools and catalogue-only tasks offered by the palette and the search.
    std::vector<desktop_ui::search::SearchTool> tools;
    std::vector<desktop_ui::search::SearchTask> tasks;
};

// A dialog, prompt, the palette or the search has the keyboard: the menu
// bar's keyboard entry stands back.
bool chrome_keys_blocked(const desktop_ui::AppState& state, const ChromeMemory& memory);

// Reads the menu keyboard entry's keys from the toolkit's input; `f10` is
// the input layer's key index of F10.
MenuEntryKeys menu_entry_keys(int f10_key_index, bool blocked);

// Draws the rows above the central area and returns the rectangle left for it.
desktop_ui::menus::Rect draw_chrome_top(desktop_ui::AppState& state, ChromeMemory& memory,
                                        const ChromeServices& services, const MenuEntryKeys& keys,
                                        desktop_ui::WidgetTreeBuilder* tree);

// Draws the overlays over the central area: the search drop-down and the palette.
void draw_chrome_overlays(desktop_ui::AppState& state, ChromeMemory& memory,
                          const ChromeServices& services, desktop_ui::WidgetTreeBuilder* tree);

}  // namespace ui_imgui
