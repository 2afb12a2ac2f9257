#include "ui-imgui/look/shadows.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

ShadowSpec window_shadow(bool dark) {
    return {0, 8, 28, static_cast<std::uint8_t>(dark ? 110 : 38)};
}
ShadowSpec popup_shadow(bool dark) {
    return {0, 4, 16, static_cast<std::uint8_t>(dark ? 90 : 30)};
}

float shadow_ramp(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

ShadowCache::~ShadowCache() {
    for (const auto& [blur, id] : by_blur_)
        if (id) textures_->destroy(id);
}

TextureId ShadowCache::texture(int blur_px) {
    blur_px = std::clamp(blur_px, 1, 256);
    if (auto it = by_blur_.find(blur_px); it != by_blur_.end()) return it->second;
    const int side = 2 * blur_px + 1;
    std::vector<std::uint8_t> rgba(static_cast<size_t>(side) * side * 4, 0);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const float fx =
                shadow_ramp((std::min(x, side - 1 - x) + 0.5f) / static_cast<float>(blur_px));
            const float fy =
                shadow_ramp((std::min(y, side - 1 - y) + 0.5f) / static_cast<float>(blur_px));
            rgba[(static_cast<size_t>(y) * side + x) * 4 + 3] =
                static_cast<std::uint8_t>(std::lround(255 * fx * fy));
        }
    }
    const TextureId id = textures_->create_rgba(side, side, rgba.data());
    by_blur_[blur_px] = id;
    return id;
}

void draw_shadow(ImDrawList* list, ShadowCache& cache, ImVec2 min, ImVec2 max,
                 const ShadowSpec& spec) {
    if (spec.blur <= 0 || spec.alpha == 0) return;
    const float ppp =
        ImGui::GetIO().DisplayFramebufferScale.x > 0 ? ImGui::GetIO().DisplayFramebufferScale.x : 1;
    const int blur_px = static_cast<int>(std::lround(spec.blur * ppp));
    const auto tex = reinterpret_cast<ImTextureID>(cache.texture(blur_px));
    const float b = spec.blur;
    const float h = b * 0.5f;
    // The blurred edge is centred on the rectangle's edge.
    const float x[4] = {min.x + spec.offset_x - h, min.x + spec.offset_x + h,
                        max.x + spec.offset_x - h, max.x + spec.offset_x + h};
    const float y[4] = {min.y + spec.offset_y - h, min.y + spec.offset_y + h,
                        max.y + spec.offset_y - h, max.y + spec.offset_y + h};
    if (x[2] < x[1] || y[2] < y[1]) return;
    const int side = 2 * std::clamp(blur_px, 1, 256) + 1;
    const float mid = (static_cast<float>(side) * 0.5f) / static_cast<float>(side);
    const float u[4] = {0.0f, mid, mid, 1.0f};
    const ImU32 colour = IM_COL32(0, 0, 0, spec.alpha);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            list->AddImage(tex, ImVec2(x[i], y[j]), ImVec2(x[i + 1], y[j + 1]), ImVec2(u[i], u[j]),
                           ImVec2(u[i + 1], u[j + 1]), colour);
}

void draw_window_shadows(ShadowCache& cache) {
    const bool dark = current_theme().dark;
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    for (ImGuiWindow* window : GImGui->Windows) {
        if (!window->Active || window->Hidden || window->IsFallbackWindow) continue;
        if (window->Flags & ImGuiWindowFlags_ChildWindow) continue;
        if (window->Flags & ImGuiWindowFlags_NoBackground) continue;
        // The full-window host and the tooltip-layer toast have no shadow.
        if (window->Size.x >= display.x && window->Size.y >= display.y) continue;
        const bool popup =
            (window->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip)) != 0;
        draw_shadow(list, cache, window->Pos,
                    ImVec2(window->Pos.x + window->Size.x, window->Pos.y + window->Size.y),
                    popup ? popup_shadow(dark) : window_shadow(dark));
    }
}

}  // namespace ui_imgui::look
