#pragma once
// The application's side of the dock area, around the drawing: before it, the
// stored workspace is checked against the panel flags (falling back to the
// default layout with a message) and queued activations are applied, and the
// layout to draw is made; after it, every operation the user caused goes
// through the same docking request as the control channel's, one at a time,
// and a refusal becomes the status message.

#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/app/dock_requests.h"
#include "desktop-ui/dock_workspace.h"

namespace desktop_ui {

// The stored workspace made to match the panel flags; on failure the default
// workspace with "Panel layout could not be restored: {error}". Then the
// queued activations. Returns the layout to draw this frame: without the
// inspector while no document tab is active (the stored layout keeps it).
Layout dock_host_begin(AppState& state);

// Applies the frame's operations to the stored workspace through the docking
// request, after the presence fixes and activations of the frame; `view` is
// the layout that was drawn.
void dock_host_finish(AppState& state, const Layout& view,
                      const std::vector<DockOperation>& operations);

// A split resize asked for on a view that lacks the inspector, put on the
// path of the matching split of the stored layout: the first split, depth
// first, whose two children each hold a panel other than the inspector and
// which, with the inspector closed in it, equals the split the view's path
// leads to. None when there is no such split.
std::optional<std::vector<bool>> translate_split_path(const Layout& view, const Layout& stored,
                                                      const std::vector<bool>& path);

}  // namespace desktop_ui
