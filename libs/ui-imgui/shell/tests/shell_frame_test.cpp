#include <gtest/gtest.h>
#include <imgui.h>

#include "desktop-ui/app/open_documents.h"
#include "desktop-ui/app/status.h"
#include "desktop-ui/frame/tests/test_documents.h"
#include "desktop-ui/frame/update_frame.h"
#include "ui-imgui/input/imgui_input.h"
#include "ui-imgui/look/look_context.h"
#include "ui-imgui/shell/draw_interface.h"

namespace ui_imgui {
namespace {

struct FakeWindow : WindowPort {
    bool close_requested() const override { return false; }
    void cancel_close() override {}
    void close() override {}
    void set_full_screen(bool) override {}
    bool focused() const override { return true; }
    float native_pixels_per_point() const override { return 1.0F; }
    std::optional<bool> system_dark() const override { return std::nullopt; }
    void request_repaint(double after) override { repaints.push_back(after); }
    std::vector<double> repaints;
};

// One headless toolkit context with a built font atlas.
struct Shell {
    Shell() {
        ctx = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1280, 800);
        io.DeltaTime = 1.0F / 60.0F;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        install_key_map(io);
    }
    ~Shell() { ImGui::DestroyContext(ctx); }

    desktop_ui::WidgetSnapshot frame(desktop_ui::AppState& state,
                                     const desktop_ui::RawInput& input = {}) {
        applier.apply(ImGui::GetIO(), input);
        ImGui::NewFrame();
        ImGuiFrameContext context(window, settings, {});
        desktop_ui::update_frame(state, context);
        tree.begin_frame();
        look::set_widget_tree(&tree);
        ShellFrame shell{tree, settings, window, chrome, services, {}};
        draw_interface(state, shell);
        ImGui::Render();
        return tree.finish();
    }

    const desktop_ui::WidgetNode* find(const desktop_ui::WidgetSnapshot& snap,
                                       std::string_view role, std::string_view label) {
        for (const auto& [id, n] : snap.nodes) {
            if (n.role == role && n.label == label) return &n;
        }
        return nullptr;
    }

    ImGuiContext* ctx;
    FakeWindow window;
    ToolkitSettings settings;
    InputApplier applier;
    desktop_ui::WidgetTreeBuilder tree;
    ChromeMemory chrome;
    ChromeServices services;
};

TEST(ShellFrame, HomePageThenTheOpenedDocumentsTabAndTheToast) {
    Shell shell;
    desktop_ui::AppState state;
    auto snap = shell.frame(state);
    // The home page: its open-file card.
    EXPECT_TRUE(shell.find(snap, "Button", "Open file"));
    ASSERT_TRUE(shell.find(snap, "Tab", "Home"));
    EXPECT_EQ(shell.find(snap, "Tab", "Home")->selected, true);
    EXPECT_EQ(shell.settings.fonts_wanted, 0);

    const auto dir = kv::testsupport::fresh_temp_dir("kv-shell-frame");
    state.open_in_place = true;
    desktop_ui::open_document_path(state,
                                   desktop_ui::testing::write_pdf(dir, "report.pdf").string());
    desktop_ui::set_status(state, "Restrictions lifted");
    snap = shell.frame(state);
    const auto* tab = shell.find(snap, "Tab", "report.pdf");
    ASSERT_TRUE(tab);
    EXPECT_EQ(tab->selected, true);
    EXPECT_TRUE(shell.find(snap, "Image", "report.pdf"));
    EXPECT_GT(state.status_age, 0.0);  // the toast showed it
    EXPECT_FALSE(shell.window.repaints.empty());

    // Clicking Home shows the home page again.
    const auto* home = shell.find(snap, "Tab", "Home");
    const float x = (home->bounds->x0 + home->bounds->x1) / 2,
                y = (home->bounds->y0 + home->bounds->y1) / 2;
    desktop_ui::RawInput click;
    click.events = {desktop_ui::PointerMoveEvent{x, y}, desktop_ui::PointerButtonEvent{0, true, {}},
                    desktop_ui::PointerButtonEvent{0, false, {}}};
    shell.frame(state, click);
    shell.frame(state);
    EXPECT_FALSE(state.active_tab);
}

TEST(ShellFrame, PermissionsPromptCancelsWithEscapeAndRetriesAWrongPassword) {
    Shell shell;
    desktop_ui::AppState state;
    int tries = 0;
    state.hooks.lift_permission_restrictions =
        [&](desktop_ui::AppState&, desktop_ui::DocId,
            const std::string& password) -> tl::expected<void, std::string> {
        ++tries;
        if (password == "owner") return {};
        return tl::unexpected(std::string("the password is incorrect"));
    };
    state.permissions_prompt =
        desktop_ui::PermissionsPrompt{"a.pdf", "", std::nullopt, 1, std::nullopt};
    auto snap = shell.frame(state);
    EXPECT_TRUE(shell.find(snap, "Dialog", "Permissions password"));
    desktop_ui::RawInput typed;
    typed.events = {desktop_ui::TextEvent{U"nope"}};
    shell.frame(state, typed);
    desktop_ui::RawInput enter;
    enter.events = {desktop_ui::KeyEvent{"Enter", true, {}},
                    desktop_ui::KeyEvent{"Enter", false, {}}};
    shell.frame(state, enter);
    shell.frame(state);
    ASSERT_TRUE(state.permissions_prompt);
    EXPECT_EQ(tries, 1);
    EXPECT_EQ(state.permissions_prompt->error, "Incorrect password. Try again.");
    EXPECT_EQ(state.permissions_prompt->password, "");
    desktop_ui::RawInput escape;
    escape.events = {desktop_ui::KeyEvent{"Escape", true, {}},
                     desktop_ui::KeyEvent{"Escape", false, {}}};
    shell.frame(state, escape);
    shell.frame(state);
    EXPECT_FALSE(state.permissions_prompt);
    EXPECT_EQ(tries, 1);
    EXPECT_FALSE(state.status);
}

}  // namespace
}  // namespace ui_imgui
