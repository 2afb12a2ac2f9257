#pragma once
// The rows of the bookmarks panel's tree: chevron, wrapped title and page
// label, opened and closed per bookmark, clicked to go to the destination,
// renamed in place, with the outline edits in a context menu.

#include <imgui.h>

#include <span>
#include <string>

#include "desktop-ui/panels/bookmark_tree.h"
#include "ui-imgui/chrome/chrome_look.h"
#include "ui-imgui/look/palette.h"

namespace ui_imgui::outline {

using chrome::IconPainter;

struct BookmarkTreeStyle {
    ImU32 text = IM_COL32(0x22, 0x22, 0x26, 255);
    ImU32 secondary_text = IM_COL32(0x5E, 0x5E, 0x66, 255);
    ImU32 muted_text = IM_COL32(0x6B, 0x6B, 0x73, 255);
    ImU32 hover_fill = IM_COL32(0xF0, 0xF0, 0xF3, 255);
    ImU32 pressed_fill = IM_COL32(0xE4, 0xE4, 0xE9, 255);
    ImFont* top_level_font = nullptr;  // the "medium" family; none: current font
    ImFont* font = nullptr;
    IconPainter icons;  // chevrons; none: drawn as small triangles
    bool right_to_left = false;
};

// The tree's colours from the theme palette.
BookmarkTreeStyle bookmark_tree_style(const look::ThemePalette& palette, bool right_to_left);

// One bookmark's row and, when it is open, its children's rows, into the
// current window. `page_labels` holds one label per page (may be empty).
void bookmark_tree_node(const BookmarkTreeStyle& style, std::span<const std::string> page_labels,
                        const desktop_ui::BookmarkNode& node, desktop_ui::BookmarkPath& path,
                        std::size_t siblings, desktop_ui::BookmarkTreeContext& context);

}  // namespace ui_imgui::outline
