#include "ui-imgui/input/imgui_input.h"

#include <gtest/gtest.h>
#include <imgui.h>

namespace ui_imgui {
namespace {

// A toolkit context with a built font atlas and no window.
struct Headless {
    Headless() {
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        io.IniFilename = nullptr;
        io.DeltaTime = 1.0F / 60.0F;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        install_key_map(io);
    }
    ~Headless() { ImGui::DestroyContext(ctx); }
    void frame() {
        ImGui::NewFrame();
        ImGui::Render();
    }
    ImGuiContext* ctx;
};

TEST(KeyCodes, NamesRoundTripAndUnknownNamesHaveNoCode) {
    for (const char* name : {"A", "Z", "0", "9", "F1", "F12", "Enter", "Escape", "Space", "Left"}) {
        const int code = key_code(name);
        ASSERT_GE(code, 0) << name;
        EXPECT_LT(code, 512);
        EXPECT_EQ(key_name(code), name);
    }
    EXPECT_EQ(key_code("a"), key_code("A"));
    EXPECT_EQ(key_code("F25"), -1);
    EXPECT_EQ(key_code("Hyper"), -1);
    EXPECT_EQ(key_code(""), -1);
}

TEST(InputApplier, PressAndReleaseInOneFrameIsSeenAsAPressThenReleased) {
    Headless h;
    InputApplier applier;
    desktop_ui::RawInput input;
    input.events = {desktop_ui::KeyEvent{"K", true, {.ctrl = true, .shift = true}},
                    desktop_ui::KeyEvent{"K", false, {.ctrl = true, .shift = true}},
                    desktop_ui::PointerMoveEvent{10, 20},
                    desktop_ui::PointerButtonEvent{0, true, {}},
                    desktop_ui::PointerButtonEvent{0, false, {}},
                    desktop_ui::TextEvent{U"h\u00e9"}};
    applier.apply(ImGui::GetIO(), input);
    ImGui::NewFrame();
    EXPECT_TRUE(ImGui::IsKeyPressed(key_code("K"), false));
    EXPECT_TRUE(ImGui::GetIO().KeyCtrl && ImGui::GetIO().KeyShift);
    EXPECT_TRUE(ImGui::IsMouseClicked(0));
    EXPECT_EQ(ImGui::GetIO().MousePos.x, 10);
    EXPECT_EQ(ImGui::GetIO().InputQueueCharacters.Size, 2);
    ImGui::Render();
    applier.apply(ImGui::GetIO(), {});
    ImGui::NewFrame();
    EXPECT_FALSE(ImGui::IsKeyDown(key_code("K")));
    EXPECT_TRUE(ImGui::IsMouseReleased(0));
    ImGui::Render();
}

}  // namespace
}  // namespace ui_imgui
