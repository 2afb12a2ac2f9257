#include "desktop-ui/workspace_mode.h"

#include <utility>

namespace desktop_ui {

std::string_view workspace_mode_name(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::All:
            return "all";
        case WorkspaceMode::Read:
            return "read";
        case WorkspaceMode::Edit:
            return "edit";
        case WorkspaceMode::Convert:
            return "convert";
        case WorkspaceMode::Sign:
            return "sign";
    }
    return "all";
}

std::string_view workspace_mode_label(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::All:
            return "All tools";
        case WorkspaceMode::Read:
            return "Read";
        case WorkspaceMode::Edit:
            return "Edit";
        case WorkspaceMode::Convert:
            return "Convert";
        case WorkspaceMode::Sign:
            return "E-Sign";
    }
    return "All tools";
}

std::optional<std::string_view> workspace_mode_tool(WorkspaceMode mode) {
    switch (mode) {
        case WorkspaceMode::Edit:
            return "edit";
        case WorkspaceMode::Convert:
            return "export";
        case WorkspaceMode::Sign:
            return "fill_sign";
        default:
            return std::nullopt;
    }
}

void set_workspace_mode(WorkspaceModeState& state, WorkspaceMode mode, bool select_tool) {
    const WorkspaceMode previous = std::exchange(state.workspace_mode, mode);
    if (select_tool) {
        state.tool_selected = true;
        state.pending_activations.push_back(PanelId::tools);
        if (state.page_organizer) state.page_organizer = false;
        if (auto tool = workspace_mode_tool(mode)) {
            state.current_tool = std::string(*tool);
        } else {
            state.current_tool.reset();
        }
    }
    const bool now_read = mode == WorkspaceMode::Read;
    const bool was_read = previous == WorkspaceMode::Read;
    if (now_read && !was_read) {
        state.saved_side_panel = std::exchange(state.side_panel, std::nullopt);
    } else if (!now_read && was_read) {
        const auto saved = std::exchange(state.saved_side_panel, std::nullopt);
        if (!state.side_panel) state.side_panel = saved;
        if (state.side_panel) state.pending_activations.push_back(PanelId::inspector);
    }
}

void select_side_panel(WorkspaceModeState& state, std::optional<SidePanel> panel) {
    if (state.workspace_mode == WorkspaceMode::Read) state.saved_side_panel.reset();
    if (panel) {
        state.side_panel_dismissed = false;
        if (*panel == SidePanel::Comments) state.comments_dismissed = false;
        state.side_panel = panel;
        state.pending_activations.push_back(PanelId::inspector);
        return;
    }
    if (state.side_panel) {
        if (*state.side_panel == SidePanel::Comments) state.comments_dismissed = true;
        state.side_panel_dismissed = true;
    }
    state.side_panel.reset();
}

void apply_pending_activations(WorkspaceModeState& state, Workspace& workspace) {
    const auto queued = std::exchange(state.pending_activations, {});
    for (PanelId panel : queued) {
        if (!mardel_ui::layout_contains(workspace.layout, panel)) continue;
        (void)apply_workspace_operation(workspace, DockOperation::Activate{panel});
    }
}

}  // namespace desktop_ui
