#include "ui-imgui/shell/imgui_frame_context.h"

#include <imgui.h>
#include <imgui_internal.h>

#include "desktop-ui/frame/raw_input.h"
#include "ui-imgui/input/imgui_input.h"
#include "ui-imgui/look/theme.h"

namespace ui_imgui {
namespace {

std::string& focus_request() {
    static std::string request;
    return request;
}

}  // namespace

const std::string& pending_focus_request() {
    return focus_request();
}
void clear_focus_request() {
    focus_request().clear();
}

double ImGuiFrameContext::time() const {
    return ImGui::GetTime();
}

bool ImGuiFrameContext::consume_key(std::string_view key, desktop_ui::KeyMods mods) {
    const int code = key_code(key);
    if (code < 0 || consumed_.count(code)) return false;
    if (!ImGui::IsKeyPressed(code, false)) return false;
    if (!(modifiers() == mods)) return false;
    consumed_.insert(code);
    return true;
}

bool ImGuiFrameContext::key_pressed(std::string_view key) const {
    const int code = key_code(key);
    return code >= 0 && !consumed_.count(code) && ImGui::IsKeyPressed(code, false);
}

bool ImGuiFrameContext::key_down(std::string_view key) const {
    const int code = key_code(key);
    return code >= 0 && ImGui::IsKeyDown(code);
}

desktop_ui::KeyMods ImGuiFrameContext::modifiers() const {
    const ImGuiIO& io = ImGui::GetIO();
    return {io.KeyCtrl, io.KeyShift, io.KeyAlt, io.KeySuper};
}

bool ImGuiFrameContext::is_known_key(std::string_view key) const {
    return key_code(key) >= 0;
}

bool ImGuiFrameContext::widget_has_focus() const {
    return ImGui::GetIO().WantTextInput;
}

void ImGuiFrameContext::focus_widget(std::string_view id) {
    focus_request() = std::string(id);
}

bool ImGuiFrameContext::universal_search_focused() const {
    return ImGui::GetActiveID() != 0 && ImGui::GetActiveID() == ImGui::GetID("kv-universal-search");
}

void ImGuiFrameContext::install_fonts(std::uint8_t script) {
    settings_.fonts_wanted = script;
}

void ImGuiFrameContext::apply_theme(bool dark) {
    look::apply_theme(dark);
}

void ImGuiFrameContext::apply_interface_zoom(float zoom) {
    settings_.zoom = zoom;
}

void ImGuiFrameContext::apply_scroll_speed(desktop_ui::ScrollSpeed speed) {
    settings_.scroll_line_points = desktop_ui::scroll_line_points(speed);
}

}  // namespace ui_imgui

namespace ui_imgui {

float ImGuiFrameContext::content_width() const {
    return ImGui::GetIO().DisplaySize.x;
}
float ImGuiFrameContext::content_height() const {
    return ImGui::GetIO().DisplaySize.y;
}
float ImGuiFrameContext::pixels_per_point() const {
    const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
    return scale > 0.0F ? scale : 1.0F;
}

}  // namespace ui_imgui
