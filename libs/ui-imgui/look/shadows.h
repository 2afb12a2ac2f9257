#pragma once
// Soft shadows the toolkit cannot draw: a blurred 9-slice texture per blur radius,
// stretched around a rectangle. Windows get the theme's window shadow, pop-ups and
// menus the pop-up shadow.

#include <imgui.h>

#include <map>

#include "ui-imgui/look/palette.h"
#include "ui-imgui/look/texture_factory.h"

namespace ui_imgui::look {

struct ShadowSpec {
    float offset_x = 0, offset_y = 0;
    float blur = 0;
    std::uint8_t alpha = 0;  // black at this alpha
};
ShadowSpec window_shadow(bool dark);  // (0, 8), blur 28, alpha 110 dark / 38 light
ShadowSpec popup_shadow(bool dark);   // (0, 4), blur 16, alpha 90 dark / 30 light

// The coverage of one side of a blurred edge, t from 0 (outside) to 1 (inside).
float shadow_ramp(float t);

class ShadowCache {
  public:
    explicit ShadowCache(TextureFactory& textures) : textures_(&textures) {}
    ~ShadowCache();
    ShadowCache(const ShadowCache&) = delete;
    ShadowCache& operator=(const ShadowCache&) = delete;
    // The 9-slice texture for a blur radius in pixels (side 2 × radius + 1).
    TextureId texture(int blur_px);

  private:
    TextureFactory* textures_;
    std::map<int, TextureId> by_blur_;
};

// Draws the shadow of `min`..`max` into `list` (usually behind the window).
void draw_shadow(ImDrawList* list, ShadowCache& cache, ImVec2 min, ImVec2 max,
                 const ShadowSpec& spec);

// Before Render: the shadows of this frame's visible top-level windows, pop-ups and
// menus, into the background draw list.
void draw_window_shadows(ShadowCache& cache);

}  // namespace ui_imgui::look
