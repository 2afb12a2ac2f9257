#pragma once
// A texture factory that keeps the pictures in memory, for tests without a window.

#include <cstdint>
#include <map>
#include <vector>

#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look::testing {

struct FakeTextures final : TextureFactory {
    struct Picture {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    std::map<TextureId, Picture> live;
    TextureId next = 100;
    int updates = 0;

    TextureId create_rgba(int w, int h, const std::uint8_t* px) override {
        live[next] = {w, h, std::vector<std::uint8_t>(px, px + static_cast<size_t>(w) * h * 4)};
        return next++;
    }
    void update_rgba(TextureId id, int w, int h, const std::uint8_t* px) override {
        live[id] = {w, h, std::vector<std::uint8_t>(px, px + static_cast<size_t>(w) * h * 4)};
        ++updates;
    }
    void destroy(TextureId id) override { live.erase(id); }
};

// Share of pixels with any coverage.
inline double covered(const std::vector<std::uint8_t>& rgba) {
    size_t n = 0;
    for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] != 0;
    return rgba.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(rgba.size() / 4);
}

}  // namespace ui_imgui::look::testing
