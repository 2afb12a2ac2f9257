#pragma once
// The side-panel rail at the trailing window edge and the document toolbar
// at its foot.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/panels/rail_model.h"
#include "desktop-ui/view/doc_view.h"

namespace ui_imgui::panels {

struct RailInputs {
    desktop_ui::PanelContent content;
    bool accessibility_result = false;
    // The docking layout shows the inspector (selected tab, expanded stack
    // entry or floating window).
    bool inspector_visible = true;
    std::vector<std::string> page_labels;
    // The page display menu's contents (the View menu's page display
    // section): the command chosen, if any. Without it the popup offers the
    // two layouts directly.
    std::function<std::optional<std::string>(const desktop_ui::DocView&)> page_display_menu;
};

// What the toolbar's page display menu chose: a command for the owner.
struct RailOutcome {
    std::optional<std::string> command;
    bool page_display_menu_open = false;
};

// Draws the rail's buttons (switching the side panel on a click) and the
// document toolbar for the view, into the current window of the rail.
RailOutcome side_panel_rail(desktop_ui::WorkspaceModeState& workspace, desktop_ui::DocView& view,
                            const RailInputs& inputs);

// The document toolbar alone (the rail draws it below its buttons).
RailOutcome document_toolbar(desktop_ui::DocView& view, const RailInputs& inputs,
                             std::uint64_t page_count);

}  // namespace ui_imgui::panels
