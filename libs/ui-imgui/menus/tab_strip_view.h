#pragma once
// The custom title bar's row: drag area, Home tab, the scrolling document
// tabs (selected by click, reordered by drag, closed by their close button,
// with a context menu), the Combine files tab, the Open button and the
// trailing theme, keyboard-shortcuts and Community buttons. It reports what
// the user did; the caller changes the application state.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/dock/window_control.h"
#include "desktop-ui/menus/tab_actions.h"
#include "desktop-ui/menus/tab_strip.h"

namespace desktop_ui {
class Translator;
}

namespace ui_imgui {

struct TabView {
    std::uint64_t doc_id = 0;
    size_t index = 0;  // position in the application's tabs
    std::string title;
    std::string file_name;
    bool modified = false;
    bool has_path = false;
};

struct TabStripInput {
    std::vector<TabView> tabs;  // drawn tabs in tab order (tabs without a document left out)
    std::optional<size_t> active_tab;
    bool combine_open = false;
    bool combine_active = false;
    size_t closed_count = 0;
    std::uint8_t theme = 0;
    bool right_to_left = false;
    // The window's caption buttons end the row (an undecorated window).
    desktop_ui::WindowControl* window = nullptr;
};

struct TabStripMemory {
    desktop_ui::menus::TabScroll scroll;
    std::optional<float> scroll_target;
    std::optional<desktop_ui::menus::ActiveTabRecord> record;
    std::optional<size_t> dragging;  // the dragged tab's position among the drawn tabs
};

struct TabStripOutput {
    bool home = false;
    std::optional<size_t> select;                   // index into the application's tabs
    std::optional<std::pair<size_t, size_t>> move;  // from, to (application tab indexes)
    std::optional<desktop_ui::menus::TabAction> action;
    bool select_combine = false;
    bool close_combine = false;
    bool open_file = false;
    std::optional<std::string> run_command;
    bool show_shortcuts = false;
    bool appearance_settings = false;
    bool toggle_maximised = false;
    bool start_window_move = false;
};

inline constexpr float kTabSpacing = 4.0F;

TabStripOutput draw_tab_strip(TabStripMemory& memory, const TabStripInput& input,
                              const desktop_ui::Translator& tr,
                              desktop_ui::WidgetTreeBuilder* tree);

}  // namespace ui_imgui
