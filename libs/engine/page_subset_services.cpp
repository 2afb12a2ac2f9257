#include "engine/page_subset_services.h"

#include <cmath>

#include "cos/page_tree.h"
#include "engine/crash_guard.h"

namespace kv::engine {

std::vector<std::uint64_t> filter_page_selection(const render::DocumentStructure& inspection,
                                                 const std::vector<std::uint64_t>& pages,
                                                 PageParity parity, PageOrientation orientation) {
    std::vector<std::uint64_t> kept;
    for (const std::uint64_t index : pages) {
        if (index >= inspection.pages.size()) continue;
        if (parity == PageParity::Even && index % 2 == 0) continue;
        if (parity == PageParity::Odd && index % 2 == 1) continue;
        const auto [width, height] = inspection.pages[index].size;
        // Comparisons with NaN are false: such a page is neither.
        if (orientation == PageOrientation::Landscape && !(width > height)) continue;
        if (orientation == PageOrientation::Portrait && !(height >= width)) continue;
        kept.push_back(index);
    }
    return kept;
}

std::optional<std::uint64_t> count_pages_in_bytes(SharedBytes bytes,
                                                  std::optional<std::string> password) {
    if (!bytes) return std::nullopt;
    std::optional<cos::Bytes> key;
    if (password) key = cos::Bytes(password->begin(), password->end());
    auto counted = run_guarded([&]() -> std::optional<std::uint64_t> {
        auto loaded = cos::Document::load(bytes, key, kPageCountDecodeLimit);
        if (!loaded) return std::nullopt;
        const std::size_t pages = cos::walk_page_tree(*loaded).size();
        if (pages == 0) return std::nullopt;
        return pages;
    });
    if (!counted) return std::nullopt;
    return *counted;
}

void apply_layer_visibility(OpenDocument& document) {
    auto visibility = std::make_shared<render::LayerVisibility>();
    visibility->reserve(document.inspection.layers.size());
    for (const render::LayerEntry& layer : document.inspection.layers) {
        visibility->push_back({render::LayerId{layer.id.number, layer.id.generation}, layer.on});
    }
    document.render_options.layer_visibility = std::move(visibility);
    const render::SharedBackend backend =
        document.render_backend ? document.render_backend : render::mupdf_backend();
    render::RenderPool fresh =
        render::start_render_pool(document.render_bytes ? document.render_bytes : document.bytes,
                                  session_worker_count(), document.render_options, false, backend);
    // Dropping the old pool stops its workers without waiting for them.
    document.render_pool = std::move(fresh);
}

}  // namespace kv::engine
