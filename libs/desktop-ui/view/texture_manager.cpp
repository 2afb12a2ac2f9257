#include "desktop-ui/view/texture_manager.h"

#include <algorithm>
#include <utility>

namespace desktop_ui::view {

ViewTexture::ViewTexture(ViewTexture&& other) noexcept
    : manager_(std::move(other.manager_)),
      pieces_(std::move(other.pieces_)),
      width_(other.width_),
      height_(other.height_) {
    other.pieces_.clear();
    other.width_ = other.height_ = 0;
}

ViewTexture& ViewTexture::operator=(ViewTexture&& other) noexcept {
    if (this != &other) {
        reset();
        manager_ = std::move(other.manager_);
        pieces_ = std::move(other.pieces_);
        width_ = other.width_;
        height_ = other.height_;
        other.pieces_.clear();
        other.width_ = other.height_ = 0;
    }
    return *this;
}

ViewTexture::~ViewTexture() {
    reset();
}

void ViewTexture::reset() {
    if (manager_) {
        for (const auto& piece : pieces_) manager_->free_texture(piece.id);
    }
    pieces_.clear();
    manager_.reset();
    width_ = height_ = 0;
}

std::optional<ViewTexture> ViewTexture::upload(std::shared_ptr<TextureManager> manager,
                                               std::string_view name,
                                               const std::vector<std::uint32_t>& pixels,
                                               std::uint32_t width, std::uint32_t height) {
    if (!manager || width == 0 || height == 0) return std::nullopt;
    if (pixels.size() / width < height) return std::nullopt;
    const std::uint32_t side = std::max<std::uint32_t>(manager->max_texture_side(), 1);
    ViewTexture texture;
    texture.manager_ = manager;
    texture.width_ = width;
    texture.height_ = height;
    for (std::uint32_t y = 0; y < height; y += std::min(side, height - y)) {
        const std::uint32_t h = std::min(side, height - y);
        for (std::uint32_t x = 0; x < width; x += std::min(side, width - x)) {
            const std::uint32_t w = std::min(side, width - x);
            const std::uint32_t* first = pixels.data() + std::size_t{y} * width + x;
            auto id = manager->create_texture(name, first, w, h, width);
            if (!id) return std::nullopt;  // the destructor frees what was made
            texture.pieces_.push_back({*id, x, y, w, h});
        }
    }
    return texture;
}

}  // namespace desktop_ui::view
