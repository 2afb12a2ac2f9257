#include "ui-imgui/shell/splash_overlay.h"

#include <imgui.h>

#include <algorithm>

namespace ui_imgui {

void draw_splash_overlay(const SplashText& text, float opacity) {
    const float a = std::clamp(opacity, 0.0F, 1.0F);
    const auto alpha = static_cast<int>(a * 255.0F);
    ImDrawList* draw = ImGui::GetForegroundDrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    draw->AddRectFilled(ImVec2(0, 0), size, IM_COL32(24, 24, 28, alpha));
    const std::string title = text.product + "  " + text.version + " " + text.channel;
    const ImVec2 title_size = ImGui::CalcTextSize(title.c_str());
    const ImVec2 sub_size = ImGui::CalcTextSize(text.subtitle.c_str());
    const float y = size.y * 0.5F - title_size.y;
    draw->AddText(ImVec2((size.x - title_size.x) * 0.5F, y), IM_COL32(255, 255, 255, alpha),
                  title.c_str());
    draw->AddText(ImVec2((size.x - sub_size.x) * 0.5F, y + title_size.y + 6.0F),
                  IM_COL32(200, 200, 205, alpha), text.subtitle.c_str());
}

}  // namespace ui_imgui
