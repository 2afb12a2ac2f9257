#pragma once
// The program's dockable panels and its instance of the docking model.

#include <cstdint>
#include <string_view>

#include "mardel-ui/dock_operations.h"

namespace desktop_ui {

// The dockable panels. The document area (`canvas`) stays docked, alone in its
// group, never in a stack and never floating.
enum class PanelId : std::uint8_t {
    canvas,
    tools,
    inspector,
};

using mardel_ui::DockAxis;
using mardel_ui::DockError;
using mardel_ui::DockPlacement;
using mardel_ui::DockRect;
using mardel_ui::DockResult;
using mardel_ui::PanelPolicy;
using mardel_ui::SplitSize;
using mardel_ui::StackMemo;
using Layout = mardel_ui::Layout<PanelId>;
using DockNode = mardel_ui::DockNode<PanelId>;
using StackEntry = mardel_ui::StackEntry<PanelId>;
using Floating = mardel_ui::Floating<PanelId>;
using PanelPlacement = mardel_ui::PanelPlacement<PanelId>;
using Location = mardel_ui::Location<PanelId>;
using DockOperation = mardel_ui::DockOperation<PanelId>;

// The English title shown on a panel's tab and header ("Document", "Tools",
// "Inspector"); the interface shows its translation.
std::string_view panel_title_source(PanelId panel);

// The canvas grants nothing; every other panel grants everything. So the
// canvas can never be moved, floated or closed, and nothing joins its group.
PanelPolicy application_panel_policy(PanelId panel);

// Applies through the docking gate under the application's policy.
DockResult apply_dock_operation_checked(Layout& layout, DockOperation operation);

}  // namespace desktop_ui
