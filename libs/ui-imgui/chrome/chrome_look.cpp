#include "ui-imgui/chrome/chrome_look.h"

#include <algorithm>

#include "ui-imgui/look/icons.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui::chrome {

look::Rgba premultiplied(ImU32 c) {
    const auto ch = [&](int shift) { return static_cast<unsigned>((c >> shift) & 0xFF); };
    const unsigned a = ch(IM_COL32_A_SHIFT);
    auto pm = [&](unsigned v) { return static_cast<std::uint8_t>((v * a + 127) / 255); };
    return {pm(ch(IM_COL32_R_SHIFT)), pm(ch(IM_COL32_G_SHIFT)), pm(ch(IM_COL32_B_SHIFT)),
            static_cast<std::uint8_t>(a)};
}

IconPainter look_icons_or(IconPainter fallback) {
    if (!ImGui::GetCurrentContext() || !look::look_context().icons) return fallback;
    return [](ImDrawList* dl, ImVec2 min, ImVec2 max, std::string_view name, float size,
              ImU32 colour) {
        look::icon_image(dl, min, max, name, size, premultiplied(colour), look::interface_rtl());
    };
}

void record_into(desktop_ui::WidgetTreeBuilder* tree, ImGuiID id, desktop_ui::WidgetNode node) {
    if (!tree && ImGui::GetCurrentContext()) tree = look::look_context().tree;
    if (tree) tree->add(id, std::move(node));
}

ImU32 mix_colour(ImU32 a, ImU32 b, float t) {
    auto ch = [&](int shift) {
        const float x = static_cast<float>((a >> shift) & 0xFF);
        const float y = static_cast<float>((b >> shift) & 0xFF);
        return static_cast<ImU32>(std::clamp(x * (1 - t) + y * t + 0.5f, 0.0f, 255.0f)) << shift;
    };
    return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) |
           ch(IM_COL32_A_SHIFT);
}

ImU32 scale_colour(ImU32 c, float f) {
    auto ch = [&](int shift) {
        const float v = static_cast<float>((c >> shift) & 0xFF) * f + 0.5f;
        return static_cast<ImU32>(std::clamp(v, 0.0f, 255.0f)) << shift;
    };
    return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) |
           ch(IM_COL32_A_SHIFT);
}

}  // namespace ui_imgui::chrome
