#pragma once
// Workspace modes (coarse presets of the main window) and the choice of the
// side panel shown in the inspector. Neither touches the docking workspace:
// they queue panel activations that the dock host carries out next frame.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/dock_workspace.h"

namespace desktop_ui {

enum class WorkspaceMode : std::uint8_t { All, Read, Edit, Convert, Sign };

inline constexpr std::array<WorkspaceMode, 5> kWorkspaceModes = {
    WorkspaceMode::All, WorkspaceMode::Read, WorkspaceMode::Edit, WorkspaceMode::Convert,
    WorkspaceMode::Sign};

// "all", "read", "edit", "convert", "sign".
std::string_view workspace_mode_name(WorkspaceMode mode);
// The English label: "All tools", "Read", "Edit", "Convert", "E-Sign".
std::string_view workspace_mode_label(WorkspaceMode mode);
// The tool a mode switch selects; none for All tools and Read.
std::optional<std::string_view> workspace_mode_tool(WorkspaceMode mode);

enum class SidePanel : std::uint8_t {
    Comments,
    Bookmarks,
    Pages,
    Fields,
    Layers,
    Attachments,
    Signatures,
    Accessibility,
    Tags,
    Search,
    Compare,
};

// The part of the application state these services read and write.
struct WorkspaceModeState {
    WorkspaceMode workspace_mode = WorkspaceMode::All;
    std::optional<SidePanel> side_panel;        // shown in the inspector
    std::optional<SidePanel> saved_side_panel;  // put aside while Read mode is on
    bool side_panel_dismissed = false;
    // The user closed the side panel while it showed Comments, so nothing
    // reopens Comments on its own.
    bool comments_dismissed = false;
    std::vector<PanelId> pending_activations;
    std::optional<std::string> current_tool;
    bool tool_selected = false;
    // The active document view's page-organizer flag; none when no document
    // tab is active.
    std::optional<bool> page_organizer;
};

void set_workspace_mode(WorkspaceModeState& state, WorkspaceMode mode, bool select_tool);

// Shows the given side panel, or closes the side panel when none is given.
void select_side_panel(WorkspaceModeState& state, std::optional<SidePanel> panel);

// The dock host's side: takes the whole queue and activates each queued panel
// that is in the layout; others and refusals are ignored.
void apply_pending_activations(WorkspaceModeState& state, Workspace& workspace);

}  // namespace desktop_ui
