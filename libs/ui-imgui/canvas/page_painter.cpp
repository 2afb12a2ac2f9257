#include "ui-imgui/canvas/page_painter.h"

#include <algorithm>
#include <cfloat>
#include <string>

#include "desktop-ui/translate.h"

namespace ui_imgui {
namespace {

using desktop_ui::PageContent;
using desktop_ui::PageDraw;
using desktop_ui::ScreenRect;

ImVec2 v(desktop_ui::ScreenPoint p) {
    return {p.x, p.y};
}

// A soft shadow: the toolkit has no blur, so rings of fading colour stand in
// for a blur 14 points wide.
void paint_shadow(ImDrawList* draw, const ScreenRect& r, ImU32 colour) {
    constexpr int kRings = 7;
    constexpr float kBlur = 14.0f;
    const ImVec4 c = ImGui::ColorConvertU32ToFloat4(colour);
    for (int i = kRings; i >= 1; --i) {
        const float grow = kBlur / 2 * static_cast<float>(i) / kRings;
        const float alpha = c.w / (kRings + 1);
        draw->AddRectFilled({r.x0 - grow, r.y0 + 3 - grow}, {r.x1 + grow, r.y1 + 3 + grow},
                            ImGui::ColorConvertFloat4ToU32({c.x, c.y, c.z, alpha}), grow);
    }
    draw->AddRectFilled({r.x0, r.y0 + 3}, {r.x1, r.y1 + 3}, colour);
}

void paint_error(ImDrawList* draw, const ScreenRect& r, const std::string& message,
                 const CanvasLook& look) {
    draw->AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32(251, 244, 244, 255));
    const float cx = (r.x0 + r.x1) / 2;
    const float cy = (r.y0 + r.y1) / 2;
    if (look.error_icon != nullptr) {
        draw->AddImage(look.error_icon, {cx - 13, cy - 26 - 13}, {cx + 13, cy - 26 + 13}, {0, 0},
                       {1, 1}, IM_COL32(200, 58, 58, 255));
    }
    const std::string text = desktop_ui::fill_placeholders(
        desktop_ui::tr("This page couldn't be displayed.\n{e}"), {{"e", message}});
    ImFont* font = ImGui::GetFont();
    const float size = 12.5f;
    const float wrap = std::max(r.x1 - r.x0 - 40, 80.0f);
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrap, text.c_str());
    draw->AddText(font, size, {cx - extent.x / 2, cy}, IM_COL32(106, 42, 42, 255), text.c_str(),
                  nullptr, wrap);
}

void paint_placeholder(ImDrawList* draw, const ScreenRect& r, double elapsed,
                       const CanvasLook& look) {
    const std::string text(desktop_ui::tr(desktop_ui::placeholder_text(elapsed)));
    ImFont* font = ImGui::GetFont();
    const float size = 12.0f;
    const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, text.c_str());
    draw->AddText(font, size, {(r.x0 + r.x1 - extent.x) / 2, (r.y0 + r.y1 - extent.y) / 2},
                  look.placeholder_text, text.c_str());
}

void paint_page(ImDrawList* draw, const PageDraw& page, std::uint16_t rotation,
                const CanvasLook& look, const CanvasTextures& textures) {
    const ScreenRect& r = page.rect;
    paint_shadow(draw, r, look.shadow);
    draw->AddRectFilled({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32_WHITE);
    switch (page.content) {
        case PageContent::Error:
            if (page.error != nullptr) paint_error(draw, r, *page.error, look);
            break;
        case PageContent::Image: {
            const TextureParts parts = textures.page ? textures.page(page.page) : TextureParts{};
            if (page.exact) {
                // Rendered for exactly this scale: one texel per pixel from a
                // pixel-snapped corner, so nothing is resampled.
                const ScreenRect target{r.x0, r.y0, r.x0 + page.exact_width,
                                        r.y0 + page.exact_height};
                paint_page_image(draw, parts, target, {}, rotation);
            } else {
                paint_page_image(draw, parts, r, {}, rotation);
            }
            break;
        }
        case PageContent::Placeholder:
            paint_placeholder(draw, r, page.placeholder_elapsed, look);
            break;
    }
    for (const auto& tile : page.tiles) {
        if (!textures.tile) break;
        paint_page_image(draw, textures.tile(page.page, tile.scale_key, tile.x, tile.y), r,
                         tile.part, rotation);
    }
    const desktop_ui::CanvasRgb b = desktop_ui::border_colour(look.border);
    draw->AddRect({r.x0, r.y0}, {r.x1, r.y1}, IM_COL32(b.r, b.g, b.b, 255), 0.0f, 0, 0.5f);
}

}  // namespace

void paint_page_texture(ImDrawList* draw, ImTextureID texture, const ScreenRect& page_rect,
                        const desktop_ui::PageFractions& part, std::uint16_t view_rotation) {
    const auto q = desktop_ui::fraction_quad(page_rect, part, view_rotation);
    draw->AddImageQuad(texture, v(q[0]), v(q[1]), v(q[2]), v(q[3]), {0, 0}, {1, 0}, {1, 1}, {0, 1});
}

void paint_page_image(ImDrawList* draw, const TextureParts& parts, const ScreenRect& page_rect,
                      const desktop_ui::PageFractions& part, std::uint16_t view_rotation) {
    const float w = part.x1 - part.x0;
    const float h = part.y1 - part.y0;
    for (const auto& piece : parts) {
        if (piece.id == nullptr) continue;
        const desktop_ui::PageFractions sub{
            part.x0 + piece.of_image.x0 * w, part.y0 + piece.of_image.y0 * h,
            part.x0 + piece.of_image.x1 * w, part.y0 + piece.of_image.y1 * h};
        paint_page_texture(draw, piece.id, page_rect, sub, view_rotation);
    }
}

void paint_canvas_plan(ImDrawList* draw, const desktop_ui::CanvasFramePlan& plan,
                       std::uint16_t view_rotation, const CanvasLook& look,
                       const CanvasTextures& textures) {
    for (const auto& page : plan.pages) paint_page(draw, page, view_rotation, look, textures);
}

}  // namespace ui_imgui
