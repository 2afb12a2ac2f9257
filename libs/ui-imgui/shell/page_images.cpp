#include "ui-imgui/shell/page_images.h"

#include <algorithm>
#include <cmath>

#include "render/render_pool.h"

namespace ui_imgui {

PageImages::~PageImages() {
    if (!host_) return;
    for (auto& [id, entry] : entries_) {
        if (entry.image.texture) host_->destroy_texture(entry.image.texture);
    }
}

const PageImages::Image* PageImages::page_image(desktop_ui::AppState& state, desktop_ui::DocId doc,
                                                float scale, bool& waiting) {
    waiting = false;
    auto* record = desktop_ui::engine_document(state, doc);
    if (!record || !record->render_pool) return nullptr;
    Entry& entry = entries_[doc];
    while (auto result = kv::render::next_render_result(*record->render_pool)) {
        if (result->error || result->pixels.empty() || result->request.text) continue;
        if (!host_) continue;
        if (entry.image.texture) host_->destroy_texture(entry.image.texture);
        entry.image.texture =
            host_->create_texture(result->pixels.data(), static_cast<int>(result->width),
                                  static_cast<int>(result->height));
        entry.image.width = static_cast<int>(result->width);
        entry.image.height = static_cast<int>(result->height);
        entry.image.scale = result->request.scale;
    }
    const bool far =
        entry.image.scale <= 0.0F || std::fabs(entry.image.scale - scale) > 0.1F * scale;
    if (far && std::fabs(entry.requested - scale) > 0.1F * scale && scale > 0.0F) {
        kv::render::RenderRequest request;
        request.page = 0;
        request.scale = scale;
        kv::render::submit_render_requests(*record->render_pool, {request});
        entry.requested = scale;
    }
    waiting = far;
    return entry.image.texture ? &entry.image : nullptr;
}

void PageImages::forget_closed(const desktop_ui::AppState& state) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool open =
            std::any_of(state.documents.begin(), state.documents.end(),
                        [&](const desktop_ui::AppDocument& d) { return d.id == it->first; });
        if (open) {
            ++it;
            continue;
        }
        if (host_ && it->second.image.texture) host_->destroy_texture(it->second.image.texture);
        it = entries_.erase(it);
    }
}

}  // namespace ui_imgui
