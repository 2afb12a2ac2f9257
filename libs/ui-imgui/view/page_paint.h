#pragma once
// Painting page images onto the page area: a rendered page or one tile of
// it over a part of the page's screen rectangle, and an image placed on the
// page at a rectangle and angle. Each adds one textured quad.

#include <imgui.h>

#include <array>
#include <cstdint>

#include "desktop-ui/view/texture_manager.h"
#include "desktop-ui/view/view_geometry.h"

namespace ui_imgui {

ImTextureID imgui_texture(desktop_ui::view::TextureId id);

// Paints `texture` over the fraction rectangle (x0, y0, x1, y1) of the displayed page.
void paint_page_texture(ImDrawList* list, const desktop_ui::view::PageScreenMap& map,
                        desktop_ui::view::TextureId texture, std::array<float, 4> fractions);

// Paints every piece of a cached image over the whole page.
void paint_page_image(ImDrawList* list, const desktop_ui::view::PageScreenMap& map,
                      const desktop_ui::view::ViewTexture& image);

// Paints an image placed at `rect` (PDF user space), turned by `angle`
// degrees counter-clockwise; `colour` multiplies the texture.
void paint_placed_image(ImDrawList* list, const desktop_ui::view::PageScreenMap& map,
                        desktop_ui::view::TextureId texture, const desktop_ui::view::ViewPage& page,
                        std::array<double, 4> rect, std::uint32_t angle,
                        ImU32 colour = IM_COL32_WHITE);

}  // namespace ui_imgui
