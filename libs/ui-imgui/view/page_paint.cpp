#include "ui-imgui/view/page_paint.h"

namespace ui_imgui {

namespace dv = desktop_ui::view;

namespace {

void add_quad(ImDrawList* list, ImTextureID texture, const dv::TexturedQuad& quad, ImU32 colour) {
    const auto at = [&](int i) { return ImVec2{quad[i].position.x, quad[i].position.y}; };
    const auto uv = [&](int i) { return ImVec2{quad[i].uv.x, quad[i].uv.y}; };
    list->AddImageQuad(texture, at(0), at(1), at(2), at(3), uv(0), uv(1), uv(2), uv(3), colour);
}

}  // namespace

ImTextureID imgui_texture(dv::TextureId id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

void paint_page_texture(ImDrawList* list, const dv::PageScreenMap& map, dv::TextureId texture,
                        std::array<float, 4> fractions) {
    add_quad(list, imgui_texture(texture), dv::page_texture_quad(map, fractions), IM_COL32_WHITE);
}

void paint_page_image(ImDrawList* list, const dv::PageScreenMap& map,
                      const dv::ViewTexture& image) {
    const float w = static_cast<float>(image.width()), h = static_cast<float>(image.height());
    if (w <= 0 || h <= 0) return;
    for (const auto& piece : image.pieces()) {
        paint_page_texture(
            list, map, piece.id,
            {piece.x / w, piece.y / h, (piece.x + piece.width) / w, (piece.y + piece.height) / h});
    }
}

void paint_placed_image(ImDrawList* list, const dv::PageScreenMap& map, dv::TextureId texture,
                        const dv::ViewPage& page, std::array<double, 4> rect, std::uint32_t angle,
                        ImU32 colour) {
    add_quad(list, imgui_texture(texture), dv::placed_image_quad(map, page, rect, angle), colour);
}

}  // namespace ui_imgui
