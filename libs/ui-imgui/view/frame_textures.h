#pragma once
// The render cache's textures made by the window's texture host. Frees may
// come from any thread (a cached image dropped with its view); they wait in
// a queue that the interface thread empties once per frame, since only that
// thread may talk to the graphics library.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "desktop-ui/view/texture_manager.h"
#include "ui-imgui/shell/window_port.h"

namespace ui_imgui {

// Longest texture side asked of the host; every OpenGL 3 driver of the
// machines we run on takes it.
inline constexpr std::uint32_t kHostTextureSide = 4096;

class HostTextureManager final : public desktop_ui::view::TextureManager {
  public:
    explicit HostTextureManager(TextureHost& host) : host_(host) {}
    ~HostTextureManager() override;

    std::uint32_t max_texture_side() const override { return kHostTextureSide; }
    std::optional<desktop_ui::view::TextureId> create_texture(std::string_view name,
                                                              const std::uint32_t* pixels,
                                                              std::uint32_t width,
                                                              std::uint32_t height,
                                                              std::uint32_t row_pixels) override;
    void free_texture(desktop_ui::view::TextureId id) override;

    // Destroys the textures freed since the last call; interface thread only.
    void flush_frees();

  private:
    TextureHost& host_;
    std::mutex mutex_;
    std::vector<desktop_ui::view::TextureId> freed_;
};

}  // namespace ui_imgui
