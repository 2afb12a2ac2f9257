#pragma once
// How drawing code gets textures without knowing the graphics API: the window's
// owner injects a factory (OpenGL in the desktop program, a recording fake in
// tests). Pixels are 8-bit RGBA, straight alpha, rows top to bottom.

#include <cstdint>

namespace ui_imgui::look {

using TextureId = std::uintptr_t;  // 0 is "no texture"

class TextureFactory {
  public:
    virtual ~TextureFactory() = default;
    virtual TextureId create_rgba(int width, int height, const std::uint8_t* pixels) = 0;
    // Replaces the whole picture of a texture of the same size.
    virtual void update_rgba(TextureId id, int width, int height, const std::uint8_t* pixels) = 0;
    virtual void destroy(TextureId id) = 0;
};

}  // namespace ui_imgui::look
