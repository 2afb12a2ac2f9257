#pragma once
// The two small menus of the docked panels' tabs: a panel's context menu
// (float it, move it to another group, close it) and a crowded group's
// overflow list of hidden tabs. Each click appends one docking operation to
// the frame's list and closes the menu; the layout changes elsewhere.

#include <optional>
#include <vector>

#include "desktop-ui/dock_panel.h"
#include "desktop-ui/menus/menu_geometry.h"

namespace desktop_ui {
class Translator;
}

namespace ui_imgui {

// The panels of the layout that can take `panel` into their group.
std::vector<desktop_ui::PanelId> move_to_group_candidates(
    const std::vector<desktop_ui::PanelId>& layout_panels, desktop_ui::PanelId panel);

// Draws the context menu of `panel`'s tab inside the open popup.
void panel_context_menu(std::vector<desktop_ui::DockOperation>& ops, desktop_ui::PanelId panel,
                        const desktop_ui::menus::Rect& panel_rect,
                        const std::vector<desktop_ui::PanelId>& layout_panels,
                        const desktop_ui::Translator& tr);

// Draws the overflow list of a group: `hidden` are positions into `group`.
void overflow_list(std::vector<desktop_ui::DockOperation>& ops,
                   std::optional<desktop_ui::PanelId>& last_activated,
                   const std::vector<desktop_ui::PanelId>& group, const std::vector<size_t>& hidden,
                   const desktop_ui::Translator& tr);

}  // namespace ui_imgui
