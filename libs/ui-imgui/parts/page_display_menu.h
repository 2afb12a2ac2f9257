#pragma once
// The "Page display" section of the View menus for the active view: single
// page or two pages, continuous scrolling, the cover page. It changes nothing
// itself: it returns the command the user chose, for the dispatcher.

#include <imgui.h>

#include <optional>
#include <string>

#include "desktop-ui/view/doc_view.h"

namespace ui_imgui::parts {

// Draws into the open menu; the chosen command id, or none. A choice closes
// the menu that holds the section.
std::optional<std::string> page_display_menu(const desktop_ui::DocView& view, ImU32 label_colour);

}  // namespace ui_imgui::parts
