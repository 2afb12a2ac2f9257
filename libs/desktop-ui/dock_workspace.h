#pragma once
// The application's docking state: the main window's layout plus the panels
// the user hid, each with the place it returns to when shown again. Every
// change works on a copy and replaces the workspace only once the copy passes
// `validate_dock_layout`.

#include <cstddef>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "desktop-ui/dock_panel.h"

namespace desktop_ui {

struct HiddenPanel {
    PanelId panel = PanelId::tools;
    Location location;
    bool operator==(const HiddenPanel&) const = default;
};

struct Workspace {
    Layout layout;
    std::vector<HiddenPanel> hidden;
    bool operator==(const Workspace&) const = default;
};

// One record per panel other than the canvas, so at most this many.
inline constexpr std::size_t kMaxHiddenPanels = 3;

// Nothing, or the message for the user.
using WorkspaceResult = tl::expected<void, std::string>;

// Tools 272 points wide on the left, the canvas in the middle, the inspector
// 330 points wide on the right; nothing floating, nothing hidden.
Workspace default_dock_layout();

// The structural checks plus the application's own rules: the canvas is
// docked and alone, hidden records are few, distinct and restorable.
WorkspaceResult validate_dock_layout(const Workspace& workspace);

// The one road for docking operations; keeps the hidden list in step.
WorkspaceResult apply_workspace_operation(Workspace& workspace, const DockOperation& operation);

// Hides a panel (remembering its place) or shows it where it was; a place
// that can no longer be restored falls back to the panel's default side.
WorkspaceResult set_panel_visible(Workspace& workspace, PanelId panel, bool visible);

bool tools_panel_on_right(const Workspace& workspace);

// Puts the tools panel on the requested side; a hidden tools panel stays
// hidden, with the new side remembered.
WorkspaceResult set_tools_panel_side(Workspace& workspace, bool right);

}  // namespace desktop_ui
