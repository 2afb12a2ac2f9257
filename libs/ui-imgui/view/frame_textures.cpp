#include "ui-imgui/view/frame_textures.h"

#include <algorithm>
#include <cstdint>

#include "ui-imgui/view/page_paint.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

HostTextureManager::~HostTextureManager() {
    flush_frees();
}

std::optional<dv::TextureId> HostTextureManager::create_texture(std::string_view,
                                                                const std::uint32_t* pixels,
                                                                std::uint32_t width,
                                                                std::uint32_t height,
                                                                std::uint32_t row_pixels) {
    if (!pixels || width == 0 || height == 0 || width > kHostTextureSide ||
        height > kHostTextureSide || row_pixels < width) {
        return std::nullopt;
    }
    // The host takes tightly packed rows.
    std::vector<std::uint32_t> packed;
    const std::uint32_t* rows = pixels;
    if (row_pixels != width) {
        packed.resize(static_cast<std::size_t>(width) * height);
        for (std::uint32_t y = 0; y < height; ++y) {
            const std::uint32_t* from = pixels + static_cast<std::size_t>(y) * row_pixels;
            std::copy(from, from + width, packed.begin() + static_cast<std::ptrdiff_t>(y) * width);
        }
        rows = packed.data();
    }
    ImTextureID texture =
        host_.create_texture(rows, static_cast<int>(width), static_cast<int>(height));
    if (!texture) return std::nullopt;
    return static_cast<dv::TextureId>(reinterpret_cast<std::uintptr_t>(texture));
}

void HostTextureManager::free_texture(dv::TextureId id) {
    std::lock_guard lock(mutex_);
    freed_.push_back(id);
}

void HostTextureManager::flush_frees() {
    std::vector<dv::TextureId> freed;
    {
        std::lock_guard lock(mutex_);
        freed.swap(freed_);
    }
    for (dv::TextureId id : freed) host_.destroy_texture(imgui_texture(id));
}

}  // namespace ui_imgui
