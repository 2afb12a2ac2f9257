#include "desktop-ui/dock_workspace.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace desktop_ui {
namespace {

constexpr std::string_view kNeedsCanvas =
    "The panel layout must contain its document view and bounded hidden panels";
constexpr std::string_view kCanvasFloats = "The document view cannot float";
constexpr std::string_view kCanvasShares = "The document view cannot share a tab group";
constexpr std::string_view kCanvasCollapsed = "The document view cannot be collapsed";
constexpr std::string_view kHiddenIdentity = "A hidden panel has an invalid or duplicate identity";
constexpr std::string_view kHiddenOverCanvas =
    "A hidden panel cannot restore over the document view";

tl::unexpected<std::string> fail(std::string_view text) {
    return tl::unexpected(std::string(text));
}

tl::unexpected<std::string> fail(DockError error) {
    return fail(mardel_ui::message(error));
}

bool contains(const Layout& layout, PanelId panel) {
    return mardel_ui::layout_contains(layout, panel);
}

// The canvas's own rules over the docked tree, depth-first.
std::string_view canvas_rule_in_tree(const DockNode& node) {
    if (const auto* s = node.split()) {
        if (auto m = canvas_rule_in_tree(*s->first); !m.empty()) return m;
        return canvas_rule_in_tree(*s->second);
    }
    if (const auto* t = node.tabs()) {
        const bool has_canvas =
            std::find(t->panels.begin(), t->panels.end(), PanelId::canvas) != t->panels.end();
        return has_canvas && t->panels.size() > 1 ? kCanvasShares : std::string_view{};
    }
    for (const auto& e : node.stack()->entries)
        if (e.panel == PanelId::canvas) return kCanvasCollapsed;
    return {};
}

void forget_hidden(Workspace& workspace, PanelId panel) {
    std::erase_if(workspace.hidden, [&](const HiddenPanel& h) { return h.panel == panel; });
}

// Where a panel sits now: in its floating group, else in the docked tree.
std::optional<Location> current_location(const Layout& layout, PanelId panel) {
    if (const auto* g = mardel_ui::floating_group_of(layout, panel)) {
        Location loc;
        loc.floating = g->rect;
        for (PanelId p : g->panels)
            if (p != panel) {
                loc.anchor = p;
                break;
            }
        auto it = std::find(g->panels.begin(), g->panels.end(), panel);
        std::optional<PanelId> after;
        if (it + 1 != g->panels.end()) after = *(it + 1);
        loc.placement = PanelPlacement::tab(after);
        return loc;
    }
    if (!layout.root) return std::nullopt;
    return mardel_ui::locate_panel(*layout.root, panel);
}

}  // namespace

Workspace default_dock_layout() {
    Workspace w;
    w.layout.root = mardel_ui::make_split<PanelId>(
        DockAxis::Horizontal, SplitSize::fixed_first(272),
        mardel_ui::make_tabs<PanelId>({PanelId::tools}, 0),
        mardel_ui::make_split<PanelId>(DockAxis::Horizontal, SplitSize::fixed_second(330),
                                       mardel_ui::make_tabs<PanelId>({PanelId::canvas}, 0),
                                       mardel_ui::make_tabs<PanelId>({PanelId::inspector}, 0)));
    return w;
}

WorkspaceResult validate_dock_layout(const Workspace& workspace) {
    const Layout& layout = workspace.layout;
    if (auto r = mardel_ui::check_layout_structure(layout); !r) return fail(r.error());
    if (!contains(layout, PanelId::canvas) || workspace.hidden.size() > kMaxHiddenPanels)
        return fail(kNeedsCanvas);
    if (mardel_ui::floating_group_of(layout, PanelId::canvas)) return fail(kCanvasFloats);
    if (layout.root) {
        if (auto m = canvas_rule_in_tree(*layout.root); !m.empty()) return fail(m);
    }
    std::vector<PanelId> seen;
    for (const auto& h : workspace.hidden) {
        if (h.panel == PanelId::canvas || contains(layout, h.panel) ||
            std::find(seen.begin(), seen.end(), h.panel) != seen.end())
            return fail(kHiddenIdentity);
        seen.push_back(h.panel);
        const Location& loc = h.location;
        if (loc.anchor == PanelId::canvas && loc.placement.joins_group())
            return fail(kHiddenOverCanvas);
        Layout trial = layout;
        auto r = mardel_ui::restore_panel_at_location(trial, h.panel, loc);
        if (!r && r.error() != DockError::MissingDestination) return fail(r.error());
    }
    return {};
}

WorkspaceResult apply_workspace_operation(Workspace& workspace, const DockOperation& operation) {
    if (auto r = validate_dock_layout(workspace); !r) return r;
    Workspace copy = workspace;
    if (const auto* open = std::get_if<DockOperation::Open>(&operation.value)) {
        forget_hidden(copy, open->panel);
    } else if (const auto* open_at = std::get_if<DockOperation::OpenAt>(&operation.value)) {
        forget_hidden(copy, open_at->panel);
    } else if (const auto* close = std::get_if<DockOperation::Close>(&operation.value)) {
        if (auto r = mardel_ui::check_layout_structure(copy.layout); !r) return fail(r.error());
        auto loc = current_location(copy.layout, close->panel);
        if (!loc) return fail(DockError::MissingSource);
        forget_hidden(copy, close->panel);
        copy.hidden.push_back(HiddenPanel{close->panel, std::move(*loc)});
    }
    if (auto r = apply_dock_operation_checked(copy.layout, operation); !r) return fail(r.error());
    if (auto r = validate_dock_layout(copy); !r) return r;
    workspace = std::move(copy);
    return {};
}

WorkspaceResult set_panel_visible(Workspace& workspace, PanelId panel, bool visible) {
    if (contains(workspace.layout, panel) == visible) return {};
    if (!visible) return apply_workspace_operation(workspace, DockOperation::Close{panel});

    if (auto r = validate_dock_layout(workspace); !r) return r;
    Workspace copy = workspace;
    std::optional<Location> remembered;
    for (const auto& h : copy.hidden)
        if (h.panel == panel) {
            remembered = h.location;
            break;
        }
    forget_hidden(copy, panel);

    bool restored = false;
    if (remembered) {
        if (remembered->floating && remembered->anchor &&
            !mardel_ui::floating_group_of(copy.layout, *remembered->anchor)) {
            // Its group is gone: it comes back as a floating group of its own.
            remembered->anchor.reset();
            remembered->placement = PanelPlacement::tab();
        }
        restored =
            mardel_ui::restore_panel_at_location(copy.layout, panel, *remembered).has_value();
    }
    if (!restored) {
        const DockPlacement side =
            panel == PanelId::tools ? DockPlacement::Left : DockPlacement::Right;
        auto r = apply_dock_operation_checked(
            copy.layout,
            DockOperation::OpenAt{panel, PanelId::canvas, PanelPlacement::split(side)});
        if (!r) return fail(r.error());
    }
    if (auto r = validate_dock_layout(copy); !r) return r;
    workspace = std::move(copy);
    return {};
}

bool tools_panel_on_right(const Workspace& workspace) {
    const Layout& layout = workspace.layout;
    if (mardel_ui::check_layout_structure(layout) && contains(layout, PanelId::tools)) {
        if (mardel_ui::floating_group_of(layout, PanelId::tools)) return false;
        auto loc = mardel_ui::locate_panel(*layout.root, PanelId::tools);
        return loc && loc->placement.is_split_side(DockPlacement::Right);
    }
    for (const auto& h : workspace.hidden)
        if (h.panel == PanelId::tools)
            return h.location.placement.is_split_side(DockPlacement::Right);
    return false;
}

WorkspaceResult set_tools_panel_side(Workspace& workspace, bool right) {
    const bool was_absent = !contains(workspace.layout, PanelId::tools);
    if (auto r = set_panel_visible(workspace, PanelId::tools, true); !r) return r;
    const PanelId anchor = right && contains(workspace.layout, PanelId::inspector)
                               ? PanelId::inspector
                               : PanelId::canvas;
    const DockOperation move = DockOperation::Move{
        PanelId::tools, anchor,
        PanelPlacement::split(right ? DockPlacement::Right : DockPlacement::Left)};
    if (auto r = apply_workspace_operation(workspace, move); !r) return r;
    if (was_absent && contains(workspace.layout, PanelId::tools))
        return apply_workspace_operation(workspace, DockOperation::Close{PanelId::tools});
    return {};
}

}  // namespace desktop_ui
