#include "desktop-ui/dock/dock_host.h"

#include <algorithm>
#include <utility>

#include "desktop-ui/dock_request.h"
#include "desktop-ui/translate.h"
#include "desktop-ui/workspace_mode.h"

namespace desktop_ui {
namespace {

void post_status(AppState& state, std::string text) {
    state.status = std::move(text);
    state.status_age = 0.0;
}

std::string filled(std::string_view english, std::string_view error) {
    return fill_placeholders(tr(english), {{"error", error}});
}

// Makes the tools panel and the inspector present or absent as the settings
// say.
WorkspaceResult match_panel_flags(AppState& state, Workspace& workspace) {
    // A side panel chosen (rail, View menu) while the inspector is closed
    // brings the inspector back to show it.
    const auto& wanted = state.workspace.pending_activations;
    if (state.workspace.side_panel && !state.settings.docking_right &&
        std::find(wanted.begin(), wanted.end(), PanelId::inspector) != wanted.end()) {
        state.settings.docking_right = *state.workspace.side_panel;
        state.settings.right_panel_closed = false;
    }
    if (auto r = set_panel_visible(workspace, PanelId::tools, state.settings.docking_left_open); !r)
        return r;
    return set_panel_visible(workspace, PanelId::inspector,
                             state.settings.docking_right.has_value());
}

bool has_panel_besides_inspector(const DockNode& node) {
    for (PanelId p : mardel_ui::collect_subtree_panels(node))
        if (p != PanelId::inspector) return true;
    return false;
}

}  // namespace

Layout dock_host_begin(AppState& state) {
    Workspace& stored = state.settings.docking;
    WorkspaceResult check = validate_dock_layout(stored);
    if (check) check = match_panel_flags(state, stored);
    if (!check) {
        post_status(state, filled("Panel layout could not be restored: {error}", check.error()));
        stored = default_dock_layout();
        (void)match_panel_flags(state, stored);
    }
    apply_pending_activations(state.workspace, stored);
    Layout view = stored.layout;
    if (!active_view(state) && mardel_ui::layout_contains(view, PanelId::inspector))
        mardel_ui::apply_dock_operation_quietly(view, DockOperation::Close{PanelId::inspector});
    return view;
}

void dock_host_finish(AppState& state, const Layout& view,
                      const std::vector<DockOperation>& operations) {
    Workspace& stored = state.settings.docking;
    (void)match_panel_flags(state, stored);
    apply_pending_activations(state.workspace, stored);
    sync_panel_visibility(state, stored);
    const bool document_active = active_view(state) != nullptr;
    for (const DockOperation& op : operations) {
        DockOperation sent = op;
        if (const auto* resize = std::get_if<DockOperation::ResizeSplit>(&op.value);
            resize && !document_active) {
            auto path = translate_split_path(view, stored.layout, resize->path);
            if (!path) continue;
            sent = DockOperation::ResizeSplit{std::move(*path), resize->size};
        }
        auto answer = dock_op_request(state, false, dock_action_params(sent));
        if (!answer)
            post_status(state, filled("Panel move was not applied: {error}", answer.error()));
    }
    sync_panel_visibility(state, stored);
}

std::optional<std::vector<bool>> translate_split_path(const Layout& view, const Layout& stored,
                                                      const std::vector<bool>& path) {
    if (!view.root || !stored.root || path.size() >= mardel_ui::kMaxTreeDepth) return std::nullopt;
    const DockNode* target = &*view.root;
    for (bool second : path) {
        const auto* s = target->split();
        if (!s) return std::nullopt;
        target = second ? &*s->second : &*s->first;
    }
    if (!target->split()) return std::nullopt;

    std::vector<std::pair<const DockNode*, std::vector<bool>>> todo{{&*stored.root, {}}};
    std::size_t visited = 0;
    while (!todo.empty() && visited++ < mardel_ui::kMaxTreeNodes) {
        auto [node, at] = std::move(todo.back());
        todo.pop_back();
        const auto* s = node->split();
        if (!s) continue;
        if (has_panel_besides_inspector(*s->first) && has_panel_besides_inspector(*s->second)) {
            Layout trial;
            trial.root = *node;
            mardel_ui::apply_dock_operation_quietly(trial,
                                                    DockOperation::Close{PanelId::inspector});
            if (trial.root && *trial.root == *target) return at;
        }
        if (at.size() + 1 >= mardel_ui::kMaxTreeDepth) continue;
        auto second = at;
        second.push_back(true);
        at.push_back(false);
        todo.emplace_back(s->second.operator->(), std::move(second));
        todo.emplace_back(s->first.operator->(), std::move(at));
    }
    return std::nullopt;
}

}  // namespace desktop_ui
