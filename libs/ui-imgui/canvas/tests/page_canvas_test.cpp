#include "ui-imgui/canvas/page_canvas.h"

#include <gtest/gtest.h>

namespace ui_imgui {
namespace {

namespace view = desktop_ui::view;

class CountingTextures : public view::TextureManager {
  public:
    std::uint32_t max_texture_side() const override { return 4096; }
    std::optional<view::TextureId> create_texture(std::string_view, const std::uint32_t*,
                                                  std::uint32_t, std::uint32_t,
                                                  std::uint32_t) override {
        return ++next_;
    }
    void free_texture(view::TextureId) override {}
    view::TextureId next_ = 100;
};

TEST(PageCanvas, DrawsTheCachedImageAndRecordsPages) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1280, 1024};
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    ImGui::NewFrame();
    ImGui::Begin("canvas");

    auto manager = std::make_shared<CountingTextures>();
    view::DocView v;
    v.page_count = 2;
    v.current_page = 1;
    PageCanvasInputs in;
    in.layout = {{10, 10, 622, 802}, {10, 812, 622, 1604}};
    in.candidates = {0, 1};
    in.pages = {{0, 0, 612, 792, 612, 792, 0}, {0, 0, 612, 792, 612, 792, 0}};
    in.viewport = {0, 0, 800, 700};
    in.zoom = 0.75f;  // render scale 1 at one pixel per point
    auto texture =
        view::ViewTexture::upload(manager, "page", std::vector<std::uint32_t>(612 * 792), 612, 792);
    ASSERT_TRUE(texture);
    v.page_images.emplace(
        0, view::CachedImage{std::move(*texture), 612, 792, desktop_ui::scale_key_of(1.0)});

    CanvasMemory memory;
    const auto result = draw_page_canvas(ImGui::GetWindowDrawList(), v, in, memory, {});
    EXPECT_EQ(result.visible_pages, (std::vector<std::uint64_t>{0}));
    ASSERT_EQ(v.page_rects.size(), 1u);
    EXPECT_EQ(v.current_page, 0u);  // page 1 is out of view
    EXPECT_EQ(v.page_number_text, "1");
    EXPECT_TRUE(memory.first_seen.count(1));  // placeholder for the page without an image
    bool drew = false;
    for (const auto& cmd : ImGui::GetWindowDrawList()->CmdBuffer)
        drew |= cmd.TextureId == toolkit_texture(101);
    EXPECT_TRUE(drew);

    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace ui_imgui

namespace ui_imgui {
namespace {

// Runs one frame of a scrolling child holding the canvas area.
CanvasResponse frame(const CanvasAreaInputs& in, ImVec2 mouse, bool down, float* scroll_y) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    io.MousePos = mouse;
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({400, 300});
    ImGui::Begin("view", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    const CanvasResponse r = canvas_area(in);
    *scroll_y = ImGui::GetScrollY();
    ImGui::End();
    ImGui::Render();
    return r;
}

TEST(PageCanvas, HandToolPansAndInertCanvasTakesNoInput) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {800, 600};
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    CanvasAreaInputs in;
    in.content_size = {400, 3000};
    in.hand_tool = true;
    float scroll = 0;
    frame(in, {100, 200}, false, &scroll);
    in.wheel = {0, 100};  // the view's wheel movement scrolls at once
    frame(in, {100, 200}, false, &scroll);
    in.wheel = {0, 0};
    frame(in, {100, 200}, false, &scroll);  // the scroll set last frame shows now
    EXPECT_FLOAT_EQ(scroll, 100);
    frame(in, {100, 200}, true, &scroll);
    for (int i = 1; i <= 5; ++i) frame(in, {100, 200.0f - 10 * i}, true, &scroll);
    frame(in, {100, 150}, false, &scroll);
    EXPECT_GT(scroll, 100);  // dragged up: the content followed the pointer

    CanvasAreaInputs inert = in;
    inert.inert = true;
    frame(inert, {100, 200}, true, &scroll);
    const CanvasResponse r = frame(inert, {100, 200}, false, &scroll);
    EXPECT_FALSE(r.clicked);
    EXPECT_FALSE(r.hovered);
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace ui_imgui

namespace ui_imgui {
namespace {

TEST(PageCanvas, PaintsForTheDocumentScrollArea) {
    ImGuiContext* context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {800, 600};
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);

    std::vector<view::ViewPage> pages(3);
    view::DocView v = view::new_document_view(1, pages, {});
    CanvasMemory memory;
    const CanvasLook look;
    ScrollAreaFrame frame;
    for (int i = 0; i < 2; ++i) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({800, 600});
        ImGui::Begin("doc");
        frame = document_scroll_area(
            v, pages, {}, canvas_page_painter(memory, look, 1.0f, 4096, [] { return 1.0; }));
        ImGui::End();
        ImGui::Render();
    }
    ASSERT_FALSE(frame.demands.empty());
    EXPECT_EQ(frame.demands.front().page, 0u);
    EXPECT_FALSE(frame.demands.front().region);
    EXPECT_FALSE(v.page_rects.empty());
    EXPECT_TRUE(memory.first_seen.count(0));  // a placeholder was drawn
    ImGui::DestroyContext(context);
}

}  // namespace
}  // namespace ui_imgui
