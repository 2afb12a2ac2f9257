#pragma once
// Draws a planned canvas frame: each page's shadow and white sheet, its image
// (at its own pixel size when rendered at exactly this scale, else stretched),
// tiles over large pages, a placeholder or an error panel, and a thin border.
// Rotated views draw textures through textured quadrilaterals.

#include <imgui.h>

#include <cstdint>
#include <functional>

#include "desktop-ui/canvas/canvas_frame.h"

namespace ui_imgui {

struct CanvasLook {
    ImU32 shadow = IM_COL32(0, 0, 0, 40);
    desktop_ui::Rgb border{180, 180, 180};
    ImU32 placeholder_text = IM_COL32(120, 120, 120, 255);
    // The warning icon of the error panel; none draws the panel without it.
    ImTextureID error_icon = nullptr;
};

struct CanvasTextures {
    std::function<ImTextureID(std::uint64_t page)> page;
    std::function<ImTextureID(std::uint64_t page, std::uint64_t key, std::uint32_t x,
                              std::uint32_t y)>
        tile;
};

// A texture part given as fractions of the unrotated page, drawn into a page
// rectangle shown with the view rotation.
void paint_page_texture(ImDrawList* draw, ImTextureID texture,
                        const desktop_ui::ScreenRect& page_rect,
                        const desktop_ui::PageFractions& part, std::uint16_t view_rotation);

void paint_canvas_plan(ImDrawList* draw, const desktop_ui::CanvasFramePlan& plan,
                       std::uint16_t view_rotation, const CanvasLook& look,
                       const CanvasTextures& textures);

}  // namespace ui_imgui
