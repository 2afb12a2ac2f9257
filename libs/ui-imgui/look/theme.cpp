#include "ui-imgui/look/theme.h"

#include <imgui_internal.h>

#include "ui-imgui/look/look_context.h"

namespace ui_imgui::look {

namespace {
bool g_animations = true;
}

void apply_theme(bool dark) {
    const ThemePalette p = palette_for(dark);
    look_context().palette = p;
    ImGuiStyle style;
    if (dark) {
        ImGui::StyleColorsDark(&style);
    } else {
        ImGui::StyleColorsLight(&style);
    }
    ImVec4* c = style.Colors;
    const ImVec4 clear(0, 0, 0, 0);
    c[ImGuiCol_Text] = to_toolkit_vec4(p.text);
    c[ImGuiCol_TextDisabled] = to_toolkit_vec4(p.text_muted);
    c[ImGuiCol_WindowBg] = to_toolkit_vec4(p.raised_bg);
    c[ImGuiCol_ChildBg] = clear;
    c[ImGuiCol_PopupBg] = to_toolkit_vec4(p.raised_bg);
    c[ImGuiCol_Border] = to_toolkit_vec4(p.border);
    c[ImGuiCol_BorderShadow] = clear;
    c[ImGuiCol_FrameBg] = to_toolkit_vec4(p.field_bg);
    c[ImGuiCol_FrameBgHovered] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_FrameBgActive] = to_toolkit_vec4(p.pressed_bg);
    c[ImGuiCol_TitleBg] = to_toolkit_vec4(p.panel_bg);
    c[ImGuiCol_TitleBgActive] = to_toolkit_vec4(p.panel_bg);
    c[ImGuiCol_TitleBgCollapsed] = to_toolkit_vec4(p.panel_bg);
    c[ImGuiCol_MenuBarBg] = to_toolkit_vec4(p.panel_bg);
    c[ImGuiCol_ScrollbarBg] = clear;
    c[ImGuiCol_ScrollbarGrab] = to_toolkit_vec4(scale(p.text, 0.25f));
    c[ImGuiCol_ScrollbarGrabHovered] = to_toolkit_vec4(scale(p.text, 0.4f));
    c[ImGuiCol_ScrollbarGrabActive] = to_toolkit_vec4(scale(p.text, 0.55f));
    c[ImGuiCol_CheckMark] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_SliderGrab] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_SliderGrabActive] = to_toolkit_vec4(p.accent_text);
    c[ImGuiCol_Button] = to_toolkit_vec4(p.field_bg);
    c[ImGuiCol_ButtonHovered] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_ButtonActive] = to_toolkit_vec4(p.pressed_bg);
    c[ImGuiCol_Header] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_HeaderHovered] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_HeaderActive] = to_toolkit_vec4(p.pressed_bg);
    c[ImGuiCol_Separator] = to_toolkit_vec4(p.divider);
    c[ImGuiCol_SeparatorHovered] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_SeparatorActive] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_Tab] = to_toolkit_vec4(p.panel_bg);
    c[ImGuiCol_TabHovered] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_TabActive] = to_toolkit_vec4(p.pressed_bg);
    c[ImGuiCol_TableRowBgAlt] = to_toolkit_vec4(p.hover_bg);
    c[ImGuiCol_TextSelectedBg] = to_toolkit_vec4(p.selection_bg);
    c[ImGuiCol_NavHighlight] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_DragDropTarget] = to_toolkit_vec4(p.accent);
    c[ImGuiCol_PlotLines] = to_toolkit_vec4(p.accent_text);  // links and accents drawn as text
    style.WindowRounding = 10;
    style.ChildRounding = 6;
    style.FrameRounding = 6;
    style.PopupRounding = 8;
    style.GrabRounding = 6;
    style.TabRounding = 6;
    style.ScrollbarRounding = 6;
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.FrameBorderSize = 0;
    style.ItemSpacing = ImVec2(8, 6);
    style.FramePadding = ImVec2(10, 5);
    style.WindowPadding = ImVec2(6, 6);
    style.ScrollbarSize = 8;
    style.AntiAliasedLines = true;
    style.AntiAliasedFill = true;
    ImGui::GetStyle() = style;
}

ThemePalette current_theme() {
    const auto& stored = look_context().palette;
    return stored ? *stored : light_palette();
}

void set_theme(ThemeRecord& record, ThemeChoice choice, PlatformTheme platform) {
    record.choice = choice;
    if (!ImGui::GetCurrentContext()) {
        record.dark = choice == ThemeChoice::Dark;
        return;
    }
    record.dark = resolve_dark(choice, platform);
    apply_theme(record.dark);
}

bool follow_platform_theme(ThemeRecord& record, PlatformTheme platform) {
    const bool dark = resolve_dark(record.choice, platform);
    if (dark == record.dark && look_context().palette) return false;
    record.dark = dark;
    apply_theme(dark);
    return true;
}

void set_animations_enabled(bool enabled) {
    g_animations = enabled;
}

ButtonAnim chrome_button_anim(ImGuiID id, bool hovered, bool held) {
    ImGuiStorage* storage = ImGui::GetStateStorage();
    const ImGuiID hover_id = ImHashStr("chrome-hover", 0, id);
    const ImGuiID down_id = ImHashStr("chrome-down", 0, id);
    const float dt = ImGui::GetIO().DeltaTime;
    // By value: a reference into the storage is invalidated when the next
    // look-up inserts a key.
    const float hover = step_progress(storage->GetFloat(hover_id, 0.0f), hovered || held, dt,
                                      g_animations ? kHoverSeconds : 0.0f);
    const float down = step_progress(storage->GetFloat(down_id, 0.0f), held, dt,
                                     g_animations ? kDownSeconds : 0.0f);
    storage->SetFloat(hover_id, hover);
    storage->SetFloat(down_id, down);
    return {ease_out(hover), ease_out(down)};
}

void delayed_tooltip(const char* text) {
    if (!text || !*text || !ImGui::IsItemHovered()) return;
    if (GImGui->HoveredIdTimer < kTooltipDelaySeconds &&
        GImGui->HoveredIdNotActiveTimer < kTooltipDelaySeconds)
        return;
    ImGui::SetTooltip("%s", text);
}

}  // namespace ui_imgui::look
