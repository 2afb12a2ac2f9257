#include "ui-imgui/look/icons.h"

#include <cairo.h>
#include <imgui_internal.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>

#include "ui-imgui/look/icon_registry.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

std::optional<Raster> RsvgRasteriser::rasterise(std::string_view svg, int width, int height) {
    if (width <= 0 || height <= 0 || svg.empty()) return std::nullopt;
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &error);
    if (error) g_error_free(error);
    cairo_destroy(cr);
    std::optional<Raster> out;
    if (ok) {
        cairo_surface_flush(surface);
        Raster r{width, height, std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            const auto* row =
                reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
            for (int x = 0; x < width; ++x) {
                const std::uint32_t argb = row[x];  // premultiplied, native endian
                const unsigned a = argb >> 24;
                auto un = [a](unsigned v) {
                    return static_cast<std::uint8_t>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
                };
                auto* px = &r.rgba[(static_cast<size_t>(y) * width + x) * 4];
                px[0] = un((argb >> 16) & 0xFF);
                px[1] = un((argb >> 8) & 0xFF);
                px[2] = un(argb & 0xFF);
                px[3] = static_cast<std::uint8_t>(a);
            }
        }
        out = std::move(r);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return out;
}

IconCache::~IconCache() {
    for (const auto& [key, id] : textures_by_key_)
        if (id) textures_->destroy(id);
}

TextureId IconCache::texture(std::string_view name, std::uint32_t px_w, std::uint32_t px_h) {
    const IconImage image = look::icon_image(interface_icons(), name);
    return texture_for_svg(image.uri, *image.bytes, px_w, px_h);
}

TextureId IconCache::texture_for_svg(std::string_view uri, std::string_view svg, std::uint32_t px_w,
                                     std::uint32_t px_h) {
    px_w = std::min(px_w, kMaxIconPixels);
    px_h = std::min(px_h, kMaxIconPixels);
    auto key = std::make_tuple(std::string(uri), px_w, px_h);
    if (auto it = textures_by_key_.find(key); it != textures_by_key_.end()) return it->second;
    TextureId id = 0;
    if (auto raster = rasteriser_->rasterise(svg, static_cast<int>(px_w), static_cast<int>(px_h)))
        id = textures_->create_rgba(raster->width, raster->height, raster->rgba.data());
    textures_by_key_.emplace(std::move(key), id);
    return id;
}

void icon_image(ImDrawList* list, ImVec2 min, ImVec2 max, std::string_view name, float size,
                Rgba tint, bool mirrored_layout) {
    auto& ctx = look_context();
    if (!ctx.icons) return;
    const std::string_view shown =
        interface_icons().icons.count(std::string(name)) ? name : "square";
    const float ppp = ImGui::GetIO().DisplayFramebufferScale.x > 0
                          ? ImGui::GetIO().DisplayFramebufferScale.x
                          : 1.0f;
    const IconPlacement p = place_icon((min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f, size, ppp);
    const TextureId id = ctx.icons->texture(shown, p.px_w, p.px_h);
    if (!id) return;
    const bool mirror = mirrored_layout && is_directional_icon(name);
    list->AddImage(reinterpret_cast<ImTextureID>(id), ImVec2(p.x0, p.y0), ImVec2(p.x1, p.y1),
                   ImVec2(mirror ? 1.0f : 0.0f, 0.0f), ImVec2(mirror ? 0.0f : 1.0f, 1.0f),
                   to_toolkit_colour(tint));
}

bool icon_button(const char* name, float size, bool selected, const char* hover_text) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) return false;
    const ThemePalette pal = current_theme();
    const ImGuiID id = window->GetID(name);
    const std::string label = hover_text && *hover_text ? hover_text : name;
    const ImVec2 pos = window->DC.CursorPos;
    if (!valid_button_size(size)) {
        ImGui::Dummy(ImVec2(0, 0));
        return false;
    }
    const ImRect bb(pos, ImVec2(pos.x + size, pos.y + size));
    ImGui::ItemSize(bb);
    if (!ImGui::ItemAdd(bb, id)) return false;
    bool hovered = false, held = false;
    const bool pressed = ImGui::ButtonBehavior(bb, id, &hovered, &held);
    const bool disabled = (GImGui->CurrentItemFlags & ImGuiItemFlags_Disabled) != 0;
    record_widget(id, {"Button", label, bb.Min, bb.Max, disabled, true, std::nullopt, selected});
    ImDrawList* dl = window->DrawList;
    const ButtonAnim a = chrome_button_anim(id, hovered, held);
    Rgba fill;
    if (!selected) {
        fill = lerp(lerp(kTransparent, pal.hover_bg, a.hover), pal.pressed_bg, a.down);
    } else {
        const Rgba tinted = lerp(pal.selection_bg, pal.accent, 0.16f);
        fill = lerp(lerp(pal.selection_bg, tinted, a.hover), pal.accent_soft, a.down);
    }
    const float r = pal.radius;
    if (fill.a != 0) dl->AddRectFilled(bb.Min, bb.Max, to_toolkit_colour(fill), r);
    if (selected)
        dl->AddRect(ImVec2(bb.Min.x + 0.5f, bb.Min.y + 0.5f),
                    ImVec2(bb.Max.x - 0.5f, bb.Max.y - 0.5f),
                    to_toolkit_colour(scale(pal.accent, 0.45f)), r, 0, 1.0f);
    if (GImGui->NavId == id && size > 4) {
        const ImRect ring(ImVec2(bb.Min.x + 2, bb.Min.y + 2), ImVec2(bb.Max.x - 2, bb.Max.y - 2));
        const float w = std::min(1.0f, std::min(ring.GetWidth(), ring.GetHeight()) * 0.5f);
        dl->AddRect(ring.Min, ring.Max, to_toolkit_colour(pal.accent), r, 0, w);
    }
    const float icon = std::round(size * 0.5f) * (1.0f - 0.08f * a.down);
    icon_image(dl, ImVec2(bb.Min.x, bb.Min.y + a.down), ImVec2(bb.Max.x, bb.Max.y + a.down), name,
               icon, selected ? pal.accent_text : pal.icon, interface_rtl());
    if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    if (hover_text && *hover_text) delayed_tooltip(hover_text);
    return pressed;
}

}  // namespace ui_imgui::look
