#pragma once
// Small builders shared by the view's tests: page lists, demands and cached
// images backed by a counting texture manager.

#include <cstdint>
#include <memory>
#include <vector>

#include "desktop-ui/view/doc_view.h"
#include "desktop-ui/view/tests/fake_texture_manager.h"

namespace desktop_ui::view::testing {

inline std::vector<ViewPage> pages_of(std::size_t n, float width = 612, float height = 792) {
    std::vector<ViewPage> pages(n);
    for (auto& page : pages) {
        page.width = width;
        page.height = height;
        page.page_box = {0, 0, width, height};
    }
    return pages;
}

inline RenderDemand page_demand(std::uint64_t page, float scale = 1.0f, std::uint64_t key = 65536) {
    RenderDemand demand;
    demand.page = page;
    demand.variant = key;
    demand.scale = scale;
    return demand;
}

inline RenderDemand tile_demand(std::uint64_t page, std::uint32_t x, std::uint32_t y,
                                std::uint32_t side = 512, std::uint64_t key = 65536) {
    RenderDemand demand = page_demand(page, 1.0f, key);
    demand.region = kv::render::TileRegion{x, y, side, side};
    return demand;
}

inline RenderDemand text_demand(std::uint64_t page) {
    RenderDemand demand = page_demand(page, 1.0f, kTextKey);
    demand.text = true;
    return demand;
}

inline CachedImage cached(const std::shared_ptr<FakeTextureManager>& manager, std::uint32_t w,
                          std::uint32_t h, std::uint64_t key) {
    // One pixel is enough for the texture; the entry records the full size.
    std::vector<std::uint32_t> pixel(1, 0);
    auto texture = ViewTexture::upload(manager, "test", pixel, 1, 1);
    return CachedImage{std::move(*texture), w, h, key};
}

}  // namespace desktop_ui::view::testing
