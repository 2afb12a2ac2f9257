#pragma once
// Showing and hiding a layer (optional content group) of an open document
// from the Layers panel. The state is a view setting, not a document change:
// nothing is undone or saved, but every view of the document draws its pages
// again with the new state.

#include <cstddef>

#include "desktop-ui/app/doc_id.h"

namespace desktop_ui {

struct AppState;

// Stores the layer's new visible flag, hands every layer's state to the
// document's render settings and drops the cached page images of each tab
// showing the document. False (nothing changes) when the document or the
// layer index is unknown or the layer already has that flag.
bool set_layer_shown(AppState& state, DocId doc, std::size_t layer, bool shown);

}  // namespace desktop_ui
