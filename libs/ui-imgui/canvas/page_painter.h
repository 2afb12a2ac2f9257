#pragma once
// Draws a planned canvas frame: each page's shadow and white sheet, its image
// (at its own pixel size when rendered at exactly this scale, else stretched),
// tiles over large pages, a placeholder or an error panel, and a thin border.
// Rotated views draw textures through textured quadrilaterals.

#include <imgui.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "desktop-ui/canvas/canvas_frame.h"

namespace ui_imgui {

struct CanvasLook {
    ImU32 shadow = IM_COL32(0, 0, 0, 40);
    desktop_ui::CanvasRgb border{180, 180, 180};
    ImU32 placeholder_text = IM_COL32(120, 120, 120, 255);
    // The warning icon of the error panel; none draws the panel without it.
    ImTextureID error_icon = nullptr;
};

// One texture of an image, covering a part of it given as fractions of the
// image; a large image is uploaded as several.
struct TexturePart {
    ImTextureID id = nullptr;
    desktop_ui::PageFractions of_image;
};
using TextureParts = std::vector<TexturePart>;

struct CanvasTextures {
    std::function<TextureParts(std::uint64_t page)> page;
    std::function<TextureParts(std::uint64_t page, std::uint64_t key, std::uint32_t x,
                               std::uint32_t y)>
        tile;
};

// A texture part given as fractions of the unrotated page, drawn into a page
// rectangle shown with the view rotation.
void paint_page_texture(ImDrawList* draw, ImTextureID texture,
                        const desktop_ui::ScreenRect& page_rect,
                        const desktop_ui::PageFractions& part, std::uint16_t view_rotation);
// The same for an image made of several textures.
void paint_page_image(ImDrawList* draw, const TextureParts& parts,
                      const desktop_ui::ScreenRect& page_rect,
                      const desktop_ui::PageFractions& part, std::uint16_t view_rotation);

void paint_canvas_plan(ImDrawList* draw, const desktop_ui::CanvasFramePlan& plan,
                       std::uint16_t view_rotation, const CanvasLook& look,
                       const CanvasTextures& textures);

}  // namespace ui_imgui
