#pragma once
// A texture manager that only counts: which textures are alive and how big.

#include <cstdint>
#include <map>
#include <string>

#include "desktop-ui/view/texture_manager.h"

namespace desktop_ui::view::testing {

class FakeTextureManager : public TextureManager {
  public:
    explicit FakeTextureManager(std::uint32_t max_side = 16384) : max_side_(max_side) {}

    std::uint32_t max_texture_side() const override { return max_side_; }
    std::optional<TextureId> create_texture(std::string_view name, const std::uint32_t* pixels,
                                            std::uint32_t width, std::uint32_t height,
                                            std::uint32_t) override {
        if (fail_uploads) return std::nullopt;
        const TextureId id = ++last_id_;
        live[id] = Texture{std::string(name), width, height, pixels ? pixels[0] : 0};
        return id;
    }
    void free_texture(TextureId id) override {
        if (live.erase(id) == 0) ++bad_frees;
    }

    struct Texture {
        std::string name;
        std::uint32_t width = 0, height = 0;
        std::uint32_t first_pixel = 0;
    };
    std::map<TextureId, Texture> live;
    int bad_frees = 0;
    bool fail_uploads = false;

  private:
    std::uint32_t max_side_;
    TextureId last_id_ = 0;
};

}  // namespace desktop_ui::view::testing
