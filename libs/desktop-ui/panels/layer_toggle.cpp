#include "desktop-ui/panels/layer_toggle.h"

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/render_cache.h"
#include "engine/page_subset_services.h"

namespace desktop_ui {

bool set_layer_shown(AppState& state, DocId doc, std::size_t layer, bool shown) {
    AppDocument* document = find_app_document(state, doc);
    if (document == nullptr) return false;
    auto& layers = document->doc.inspection.layers;
    if (layer >= layers.size() || layers[layer].on == shown) return false;
    layers[layer].on = shown;
    // New render workers take the states; the old ones are dropped with
    // their pool, so no page is drawn with the old states after this.
    kv::engine::apply_layer_visibility(document->doc);
    for (DocView& view : state.tabs) {
        if (view.doc_id == doc) view::reset_render_cache(view);
    }
    return true;
}

}  // namespace desktop_ui
