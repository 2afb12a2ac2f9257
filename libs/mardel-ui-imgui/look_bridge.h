#pragma once
// Where the dock area, the window frame and the panels meet the interface
// look: their colours from the theme palette, icons from the look's icon set
// and widgets recorded into the look's widget tree.

#include <imgui.h>

#include <optional>
#include <string>

#include "desktop-ui/control/widget_tree.h"
#include "mardel-ui-imgui/bookmark_tree_view.h"
#include "mardel-ui-imgui/dock_panel_area.h"
#include "mardel-ui-imgui/document_tab.h"
#include "mardel-ui-imgui/tool_panel_view.h"
#include "mardel-ui-imgui/window_frame.h"
#include "ui-imgui/look/palette.h"

namespace mardel_ui_imgui {

DockTheme dock_theme(const ui_imgui::look::ThemePalette& palette);
TabPalette tab_palette(const ui_imgui::look::ThemePalette& palette);
BookmarkTreeStyle bookmark_tree_style(const ui_imgui::look::ThemePalette& palette,
                                      bool right_to_left);
CaptionColours caption_colours(const ui_imgui::look::ThemePalette& palette);
ToolPanelTheme tool_panel_theme(const ui_imgui::look::ThemePalette& palette);

// The look's icons when its icon set is installed, else `fallback`.
IconPainter look_icons_or(IconPainter fallback);

// A toolkit colour (straight alpha) as the look's premultiplied colour.
ui_imgui::look::Rgba premultiplied(ImU32 colour);

// Records a widget into `tree` when given, else into the look's widget tree.
void record_into(desktop_ui::WidgetTreeBuilder* tree, ImGuiID id, desktop_ui::WidgetNode node);

}  // namespace mardel_ui_imgui
