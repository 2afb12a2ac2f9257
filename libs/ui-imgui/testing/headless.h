#pragma once
// A toolkit context with a built font atlas and no window or GL, stepped
// frame by frame with scripted input, for driving widgets in tests.

#include <cstdint>
#include <functional>

#include "imgui.h"

namespace ui_imgui::testing {

// The texture id the menus' tests give the font atlas.
inline ImTextureID default_font_texture() {
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));
}

class HeadlessContext {
  public:
    // `font_texture` is the atlas's texture id; a test that counts its own
    // textures in the draw data passes nullptr so the text is not counted.
    explicit HeadlessContext(ImVec2 display = {1280, 800},
                             ImTextureID font_texture = default_font_texture()) {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = display;
        io.DeltaTime = 1.0F / 60.0F;
        io.IniFilename = nullptr;  // no settings file written by a test
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->AddFontDefault();
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.Fonts->SetTexID(font_texture);
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;  // key index = ImGuiKey value
    }
    ~HeadlessContext() { ImGui::DestroyContext(ctx_); }
    HeadlessContext(const HeadlessContext&) = delete;
    HeadlessContext& operator=(const HeadlessContext&) = delete;

    void frame(const std::function<void()>& body) {
        ImGui::NewFrame();
        body();
        ImGui::Render();
        ImGuiIO& io = ImGui::GetIO();
        for (bool& down : io.KeysDown) down = false;
    }
    void mouse(float x, float y) { ImGui::GetIO().MousePos = {x, y}; }
    void button(bool down) { ImGui::GetIO().MouseDown[0] = down; }
    void key(ImGuiKey k) { ImGui::GetIO().KeysDown[k] = true; }

  private:
    ImGuiContext* ctx_ = nullptr;
};

}  // namespace ui_imgui::testing
