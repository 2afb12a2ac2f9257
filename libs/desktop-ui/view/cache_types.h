#pragma once
// What the view's render cache stores: images with the request key they were
// rendered for, tiles by their key, and the request keys' meaning.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>

#include "desktop-ui/view/texture_manager.h"
#include "render/render_types.h"

namespace desktop_ui::view {

// A request's 64-bit key (carried in RenderRequest::variant). Bit 63: a
// thumbnail, its scale's float bits below. Bit 61: an organise-grid image.
// Bit 60: a print preview. Bit 62 alone: a text job. Otherwise a page image or
// tile at the render scale key (render scale × 65536, rounded).
inline constexpr std::uint64_t kThumbnailKeyBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kTextKey = std::uint64_t{1} << 62;
inline constexpr std::uint64_t kGridKeyBit = std::uint64_t{1} << 61;
inline constexpr std::uint64_t kPrintKeyBit = std::uint64_t{1} << 60;
inline constexpr std::uint64_t kTopKeyBits =
    kThumbnailKeyBit | kTextKey | kGridKeyBit | kPrintKeyBit;
// No request carries it: an entry with this key is always asked for again
// while its old image stays drawable.
inline constexpr std::uint64_t kStaleKey = std::numeric_limits<std::uint64_t>::max();

using RenderRequest = kv::render::RenderRequest;
// What a frame wants rendered; the same fields as a request.
using RenderDemand = kv::render::RenderRequest;
using SharedPageText = kv::render::SharedPageText;

struct CachedImage {
    ViewTexture texture;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint64_t key = 0;
};

// width × height × 4, saturating.
std::uint64_t image_bytes(std::uint64_t width, std::uint64_t height);
inline std::uint64_t image_bytes(const CachedImage& image) {
    return image_bytes(image.width, image.height);
}
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

// A tile by its page, key and origin in device pixels at the key's scale.
struct TileKey {
    std::uint64_t page = 0;
    std::uint64_t key = 0;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool operator==(const TileKey&) const = default;
};

struct TileKeyHash {
    std::size_t operator()(const TileKey& k) const {
        std::size_t h = std::hash<std::uint64_t>{}(k.page);
        h = h * 1000003u ^ std::hash<std::uint64_t>{}(k.key);
        h = h * 1000003u ^ std::hash<std::uint64_t>{}((std::uint64_t{k.x} << 32) | k.y);
        return h;
    }
};

// The tile a tile request names (region present).
inline TileKey tile_key_of(const RenderRequest& request) {
    return {request.page, request.variant, request.region ? request.region->x : 0,
            request.region ? request.region->y : 0};
}

}  // namespace desktop_ui::view
