#pragma once
// A toolkit context with a built font atlas and no window: frames are run by
// hand with the pointer and keys set between them.

#include <imgui.h>

#include <functional>

namespace kv::testsupport {

// Key indexes of this harness (the toolkit maps its keys onto them).
enum TestKey : int { kEscape = 1, kLeft, kRight, kUp, kDown, kEnter, kSpace };

class Harness {
  public:
    Harness() {
        ctx_ = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1200, 800);
        io.DeltaTime = 1.0f / 60;
        io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        io.KeyMap[ImGuiKey_Escape] = kEscape;
        io.KeyMap[ImGuiKey_LeftArrow] = kLeft;
        io.KeyMap[ImGuiKey_RightArrow] = kRight;
        io.KeyMap[ImGuiKey_UpArrow] = kUp;
        io.KeyMap[ImGuiKey_DownArrow] = kDown;
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Space] = kSpace;
        unsigned char* pixels = nullptr;
        int w = 0;
        int h = 0;
        io.Fonts->AddFontDefault();
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        io.MousePos = ImVec2(-1, -1);
    }
    ~Harness() { ImGui::DestroyContext(ctx_); }
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // One frame: `body` runs inside a full-window host that never comes to the front.
    void frame(const std::function<void()>& body) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("host", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBringToFrontOnFocus |
                         ImGuiWindowFlags_NoSavedSettings);
        ImGui::PopStyleVar();
        body();
        ImGui::End();
        ImGui::Render();
        for (bool& k : ImGui::GetIO().KeysDown) k = false;
    }

    void mouse(float x, float y) { ImGui::GetIO().MousePos = ImVec2(x, y); }
    void button(bool down) { ImGui::GetIO().MouseDown[0] = down; }
    void right_button(bool down) { ImGui::GetIO().MouseDown[1] = down; }
    void key(TestKey k) { ImGui::GetIO().KeysDown[k] = true; }

  private:
    ImGuiContext* ctx_ = nullptr;
};

}  // namespace kv::testsupport
