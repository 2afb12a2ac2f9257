// The document view frame in a headless interface context: no window and no
// graphics, frames run over a built font atlas with input fed through the
// toolkit's input record.

#include "ui-imgui/view/frame_document_view.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "desktop-ui/control/widget_tree.h"
#include "desktop-ui/view/view_selection.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/view/frame_overlays.h"
#include "ui-imgui/view/frame_services.h"

namespace ui_imgui {
namespace {

namespace dv = desktop_ui::view;

std::vector<dv::ViewPage> pages_of(std::size_t n) {
    std::vector<dv::ViewPage> pages(n);
    for (auto& p : pages) {
        p.width = 600;
        p.height = 800;
        p.page_box = {0, 0, 600, 800};
    }
    return pages;
}

struct FrameTest : ::testing::Test {
    ImGuiContext* context = nullptr;
    desktop_ui::AppState state;
    DocumentViewInputs in;
    FrameHooks hooks;
    dv::LinkPrompts prompts;
    desktop_ui::WidgetTreeBuilder tree;
    desktop_ui::WidgetSnapshot widgets;
    double now = 1;

    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {1200, 900};
        io.DeltaTime = 1.0f / 60;
        io.IniFilename = nullptr;
        for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        look::set_widget_tree(&tree);

        set_pages(20);
        in.security.engine_open = true;
    }
    void TearDown() override {
        look::set_widget_tree(nullptr);
        ImGui::DestroyContext(context);
    }

    void set_pages(std::size_t n) {
        state = {};
        desktop_ui::AppDocument doc;
        doc.id = 1;
        state.documents.push_back(std::move(doc));
        in.pages = pages_of(n);
        state.tabs.push_back(
            dv::new_document_view(1, in.pages, dv::DefaultView{1.0f, dv::FitMode::None}));
        state.active_tab = 0;
    }
    dv::DocView& view() { return state.tabs[0]; }

    DocumentViewOutcome frame() {
        in.now = now;
        now += 1.0 / 60;
        tree.begin_frame();
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({1000, 800});
        ImGui::Begin("tab", nullptr, ImGuiWindowFlags_NoDecoration);
        DocumentViewOutcome out = document_view(state, 0, in, hooks, prompts);
        ImGui::End();
        ImGui::Render();
        widgets = tree.finish();
        // Input of one frame only: presses and wheel are gone afterwards.
        ImGuiIO& io = ImGui::GetIO();
        io.MouseWheel = 0;
        for (bool& k : io.KeysDown) k = false;
        return out;
    }

    std::optional<desktop_ui::WidgetBounds> button(const std::string& label) {
        for (const auto& [id, node] : widgets.nodes)
            if (node.label == label && node.bounds) return node.bounds;
        return std::nullopt;
    }
    void click(const desktop_ui::WidgetBounds& b) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = {(b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2};
        frame();
        io.MouseDown[0] = true;
        frame();
        io.MouseDown[0] = false;
    }
};

TEST_F(FrameTest, CtrlWheelZoomsAboutThePointerUnlessADialogHoldsTheInput) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {500, 400};
    frame();
    frame();
    io.KeyCtrl = true;
    io.MouseWheel = 1;
    frame();
    EXPECT_NEAR(view().zoom, kCtrlWheelZoomStep, 1e-5);
    EXPECT_EQ(view().fit_mode, dv::FitMode::None);

    state.dialog = desktop_ui::DialogKind::About;
    io.MouseWheel = 1;
    frame();
    EXPECT_NEAR(view().zoom, kCtrlWheelZoomStep, 1e-5) << "a modal dialog holds the wheel";
    state.dialog.reset();
    io.MousePos = {1100, 400};  // outside the tab's body
    io.MouseWheel = 1;
    frame();
    EXPECT_NEAR(view().zoom, kCtrlWheelZoomStep, 1e-5);
    io.KeyCtrl = false;
}

TEST_F(FrameTest, MiddleButtonPansThePages) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {500, 600};
    frame();
    frame();
    ASSERT_FALSE(view().pages_on_screen.empty());
    EXPECT_EQ(view().pages_on_screen.front().page, 0u);
    io.MouseDown[2] = true;
    frame();
    EXPECT_TRUE(view().middle_pan.active);
    EXPECT_TRUE(view().middle_pan.involved);
    for (int i = 0; i < 6; ++i) {
        io.MousePos.y -= 400;
        frame();
    }
    io.MouseDown[2] = false;
    frame();
    EXPECT_FALSE(view().middle_pan.active);
    frame();
    frame();
    ASSERT_FALSE(view().pages_on_screen.empty());
    EXPECT_GE(view().pages_on_screen.front().page, 1u) << "dragging up scrolled the pages down";
}

TEST_F(FrameTest, WheelTurnsPagesOfANonContinuousView) {
    view().continuous = false;
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {500, 400};
    view().zoom = 0.5f;
    frame();
    frame();
    io.MouseWheel = -1;
    frame();
    EXPECT_EQ(view().current_page, 1u);
}

TEST_F(FrameTest, TouchPadScrollingIsTheViewsOwn) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {500, 400};
    frame();
    frame();
    const float top = view().pages_on_screen.front().rect.min_y;
    // Each frame the pad moves 30 points and the toolkit also sees a wheel.
    for (int i = 0; i < 4; ++i) {
        in.wheel_events = std::vector<dv::WheelEvent>{{.dy = -30, .unit = dv::WheelUnit::Points}};
        io.MouseWheel = -1;
        frame();
    }
    in.wheel_events.reset();
    frame();
    const float moved = top - view().pages_on_screen.front().rect.min_y;
    // The first event scrolls before the lock holds the toolkit off; the
    // rest move exactly by the pad's distance.
    // The toolkit steps five lines per wheel notch; it stepped once.
    EXPECT_NEAR(moved, 120.0f + 5 * ImGui::GetFontSize(), 0.5f);
    EXPECT_GT(view().wheel_lock_until, 0);
}

TEST_F(FrameTest, InformationBarButtonsAct) {
    view().file_changed_on_disk = true;
    frame();
    auto reload = button("Reload");
    ASSERT_TRUE(reload);
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {(reload->x0 + reload->x1) / 2, (reload->y0 + reload->y1) / 2};
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    const auto out = frame();
    EXPECT_EQ(out.info_bar.reload, desktop_ui::DocId{1});
}

TEST_F(FrameTest, OrganiseModeDrawsTheGridOnlyAndDeletesWithTheKey) {
    view().organize = true;
    view().find_open = true;
    bool find_drawn = false;
    hooks.find_bar_contents = [&](dv::DocView&, std::uint64_t) { find_drawn = true; };
    view().current_page = 3;
    auto out = frame();
    EXPECT_EQ(out.body, dv::FrameBody::Organise);
    EXPECT_TRUE(view().pages_on_screen.empty());
    EXPECT_FALSE(find_drawn) << "no overlays in organise mode";

    ImGuiIO& io = ImGui::GetIO();
    io.KeysDown[ImGuiKey_Delete] = true;
    frame();
    ASSERT_TRUE(view().pending_edit);
    EXPECT_EQ(view().pending_edit->pages, std::vector<std::uint64_t>{3});

    // Ctrl and the wheel over the grid zoom the grid, not the pages.
    io.MousePos = {300, 300};
    io.KeyCtrl = true;
    io.MouseWheel = 2;
    out = frame();
    io.KeyCtrl = false;
    EXPECT_NEAR(view().grid_zoom, 1.44f, 1e-4);
    EXPECT_FLOAT_EQ(view().zoom, 1.0f);
    EXPECT_TRUE(view().grid_zoom_anchor);
    EXPECT_TRUE(view().file_drop_target);

    view().organize = false;
    frame();
    EXPECT_TRUE(find_drawn) << "the page area brings the find bar back";
}

TEST_F(FrameTest, CtrlCCopiesTheSelectedTextWhenAllowed) {
    auto text = std::make_shared<kv::render::PageText>();
    for (char c : std::string("Kelvin")) {
        kv::render::TextChar ch;
        ch.text = std::string(1, c);
        ch.box = {10, 10, 15, 20};
        text->chars.push_back(ch);
        text->line_ids.push_back(0);
        text->space_before.push_back(0);
    }
    view().page_texts[0] = text;
    view().text_selection = dv::PageTextSelection{{dv::TextSelection::Kind::CharRange, 0, 5}, 0};
    ImGui::SetClipboardText("");
    ImGuiIO& io = ImGui::GetIO();
    io.KeyCtrl = true;
    io.KeysDown[ImGuiKey_C] = true;
    frame();
    EXPECT_STREQ(ImGui::GetClipboardText(), "Kelvin");

    frame();  // the key goes up before it is pressed again
    in.security = {true, true, 0xFFFFFFEF};
    ImGui::SetClipboardText("");
    io.KeysDown[ImGuiKey_C] = true;
    frame();
    io.KeyCtrl = false;
    EXPECT_STREQ(ImGui::GetClipboardText(), "");
    EXPECT_EQ(state.status, "The document's security settings don't allow copying text and images");
}

TEST_F(FrameTest, ADocumentWithoutPagesShowsOnlyItsNotice) {
    set_pages(0);
    view().middle_pan.active = true;
    const auto out = frame();
    EXPECT_EQ(out.body, dv::FrameBody::NoPages);
    EXPECT_FALSE(view().middle_pan.active);
}

TEST_F(FrameTest, LinkedPdfFromTheCanvasWaitsForConfirmation) {
    in.links.document_path = "/docs/a/source.pdf";
    in.links.resolve_linked_file = [](const std::string& spec,
                                      const std::optional<std::string>& source)
        -> tl::expected<std::filesystem::path, std::string> {
        return (std::filesystem::path(*source).parent_path() / spec).lexically_normal();
    };
    bool once = true;
    hooks.page_canvas = [&](const PagePaint& paint, const std::vector<std::uint64_t>& pages,
                            const CanvasFrame&, CanvasReport& report) {
        if (once)
            report.link = dv::LinkActivation{dv::LinkActivation::LinkedPdf{"../x.pdf", 3, {}}};
        once = false;
        report.hover_tip = CanvasReport::HoverTip{"Go to page 4", {100, 100}};
        return paint_cached_pages(paint, pages);
    };
    frame();
    ASSERT_TRUE(prompts.linked_file);
    EXPECT_EQ(prompts.linked_file->path, std::filesystem::path("/docs/x.pdf"));
    EXPECT_EQ(state.documents.size(), 1u) << "nothing opened before the answer";
    EXPECT_TRUE(ImGui::FindWindowByName(kHoverTipId));
}

TEST_F(FrameTest, ALinkedPdfIsOnlyOpenedOnceTheUserAgrees) {
    DocumentViewServices services;
    services.prompts.linked_file = dv::LinkedFileRequest{1, "/docs/x.pdf", 0, {}};
    auto draw = [&] {
        tree.begin_frame();
        ImGui::NewFrame();
        draw_link_prompts(state, services);
        ImGui::Render();
        widgets = tree.finish();
    };
    draw();
    draw();
    auto cancel = button("Cancel");
    ASSERT_TRUE(cancel);
    EXPECT_TRUE(button("Allow"));
    EXPECT_TRUE(services.prompts.linked_file) << "waiting for the answer";
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = {(cancel->x0 + cancel->x1) / 2, (cancel->y0 + cancel->y1) / 2};
    draw();
    io.MouseDown[0] = true;
    draw();
    io.MouseDown[0] = false;
    draw();
    EXPECT_FALSE(services.prompts.linked_file);
    EXPECT_EQ(state.documents.size(), 1u);
    EXPECT_TRUE(state.pending_opens.empty()) << "declined: nothing is opened";
}

}  // namespace
}  // namespace ui_imgui
