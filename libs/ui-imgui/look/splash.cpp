#include "ui-imgui/look/splash.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "ui-imgui/look/look_context.h"
#include "ui-imgui/look/text_draw.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui::look {

namespace {
void centred(ImDrawList* dl, ImVec2 c, std::string_view text, float size, Rgba colour,
             ImRect* out = nullptr) {
    const TextStyle style{kProportional, size};
    const float w = text_width(text, style);
    const ImVec2 pos(c.x - w * 0.5f, c.y - size * 0.5f);
    if (!text.empty()) draw_text(dl, pos, text, style, to_toolkit_colour(colour));
    if (out) *out = ImRect(pos, ImVec2(pos.x + w, pos.y + size));
}
bool any_key_pressed() {
    const ImGuiIO& io = ImGui::GetIO();
    for (int k = 0; k < IM_ARRAYSIZE(io.KeysDown); ++k)
        if (io.KeysDown[k] && io.KeysDownDuration[k] == 0.0f) return true;
    return !io.InputQueueCharacters.empty();
}
}  // namespace

bool show_splash(SplashState& state, double now) {
    const auto opacity = splash_opacity(state, now);
    if (!opacity) return false;
    const bool dark = current_theme().dark;
    const SplashColours c = splash_colours(dark, *opacity);
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->WorkPos);
    ImGui::SetNextWindowSize(vp->WorkSize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoFocusOnAppearing;
    bool clicked = false;
    if (ImGui::Begin("##kelvora-splash", nullptr, flags)) {
        ImGui::SetWindowFocus();
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        clicked = ImGui::InvisibleButton("##splash-area", vp->WorkSize);
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const ImVec2 min = vp->WorkPos,
                     max(vp->WorkPos.x + vp->WorkSize.x, vp->WorkPos.y + vp->WorkSize.y);
        const float cx = (min.x + max.x) * 0.5f, cy = (min.y + max.y) * 0.5f, bottom = max.y;
        dl->AddRectFilled(min, max, to_toolkit_colour(c.background));
        const ImVec2 t0(cx - 48, cy - 70 - 48), t1(cx + 48, cy - 70 + 48);
        dl->AddRectFilled(t0, t1, to_toolkit_colour(c.tile), 22);
        centred(dl, ImVec2(cx, cy - 70), "Kv", 46, c.white);
        ImRect title;
        centred(dl, ImVec2(cx, t1.y + 34), state.title, 34, c.title, &title);
        const float ty = (title.Min.y + title.Max.y) * 0.5f;
        if (!state.badge.empty()) {
            const TextStyle bs{kProportional, 13};
            const float bw = text_width(state.badge, bs);
            const ImVec2 b0(title.Max.x + 10, ty - 11), b1(b0.x + bw + 16, b0.y + 13 + 8);
            dl->AddRectFilled(b0, b1, to_toolkit_colour(c.badge), 11);
            draw_text(dl, ImVec2(b0.x + 8, b0.y + 4), state.badge, bs, to_toolkit_colour(c.white));
        }
        centred(dl, ImVec2(cx, ty + 32), state.subtitle, 16, c.muted);
        centred(dl, ImVec2(cx, ty + 56), splash_version_line(state), 13, c.muted);
        centred(dl, ImVec2(cx, bottom - 46), "Kelvora Desktop", 14, c.title);
        centred(dl, ImVec2(cx, bottom - 26), state.footer_note, 12, c.muted);
        record_widget(ImGui::GetID("##splash-area"), {"Splash", state.title, min, max, false, true,
                                                      std::nullopt, std::nullopt, std::nullopt});
    }
    ImGui::End();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(3);
    if (clicked || any_key_pressed()) dismiss_splash(state, now);
    return true;
}

}  // namespace ui_imgui::look
