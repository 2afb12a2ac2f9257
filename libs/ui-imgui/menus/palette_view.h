#pragma once
// The command palette drawn near the top of the window: a query field over
// the best twelve commands, tools and tasks, moved through with the arrow
// keys, chosen with Enter or a click, closed with Escape or a click outside.

#include <optional>
#include <string>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/menus/menu_geometry.h"
#include "desktop-ui/search/palette.h"

namespace ui_imgui {

struct PaletteMemory {
    std::optional<size_t> selected;
    std::string selected_query;
    std::optional<desktop_ui::menus::Rect> rect;  // the last frame's
    bool focus_field = true;
};

struct PaletteResult {
    bool close = false;        // the palette-open flag is to be cleared
    bool clear_query = false;  // and the query emptied
    std::optional<desktop_ui::search::PaletteEntry> chosen;
};

// Draws the palette for this frame (or decides to close it). `query` is the
// application state's palette query, edited in place.
PaletteResult draw_command_palette(PaletteMemory& memory, std::string& query,
                                   const desktop_ui::search::PaletteSources& sources,
                                   bool right_to_left, desktop_ui::WidgetTreeBuilder* tree);

}  // namespace ui_imgui
