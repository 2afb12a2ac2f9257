#include "desktop-ui/dock/dock_mirror.h"

#include <utility>

namespace desktop_ui {
namespace {

SplitSize mirrored(SplitSize size) {
    switch (size.kind) {
        case SplitSize::Kind::Ratio:
            return SplitSize::ratio(1.0f - size.value);
        case SplitSize::Kind::FixedFirst:
            return SplitSize::fixed_second(size.value);
        case SplitSize::Kind::FixedSecond:
            return SplitSize::fixed_first(size.value);
    }
    return size;
}

}  // namespace

void mirror_dock_node(DockNode& node) {
    auto* s = node.split();
    if (!s) return;
    mirror_dock_node(*s->first);
    mirror_dock_node(*s->second);
    if (s->axis != DockAxis::Horizontal) return;
    std::swap(s->first, s->second);
    s->size = mirrored(s->size);
}

void mirror_dock_layout(Workspace& workspace, DirectionState& direction, bool right_to_left) {
    if (direction.rtl == right_to_left || direction.customized) return;
    // The tree is walked recursively: only a layout within the depth bound.
    if (!mardel_ui::check_layout_structure(workspace.layout)) return;
    if (workspace.layout.root) mirror_dock_node(*workspace.layout.root);
    for (auto& hidden : workspace.hidden) {
        Location& loc = hidden.location;
        if (loc.placement.is_split_side(DockPlacement::Left)) {
            loc.placement = PanelPlacement::split(DockPlacement::Right);
        } else if (loc.placement.is_split_side(DockPlacement::Right)) {
            loc.placement = PanelPlacement::split(DockPlacement::Left);
        }
        if (loc.size) loc.size = mirrored(*loc.size);
    }
    direction.rtl = right_to_left;
    if (direction.tools_side) (void)set_tools_panel_side(workspace, *direction.tools_side);
}

}  // namespace desktop_ui
