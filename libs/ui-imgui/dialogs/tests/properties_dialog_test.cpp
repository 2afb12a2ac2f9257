// The document properties dialog and the shortcuts list drawn in a toolkit
// context without a window, over a real document: the tabs' rows, the
// bottom row following the working copies, and the Security tab's command.

#include <gtest/gtest.h>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/commands/document_access.h"
#include "desktop-ui/locale.h"
#include "desktop-ui/translate.h"
#include "testsupport/imgui_harness.h"
#include "testsupport/pdf_builder.h"
#include "ui-imgui/shell/open_dialog.h"

namespace ui_imgui {
namespace {

using kv::testsupport::Harness;

desktop_ui::WidgetSnapshot draw(Harness& h, desktop_ui::AppState& state) {
    desktop_ui::WidgetTreeBuilder tree;
    tree.begin_frame();
    h.frame([&] {
        ImGui::End();  // the modal layer is drawn outside the host window
        draw_open_dialog(state, tree);
        ImGui::Begin("host");
    });
    return tree.finish();
}

// The card sizes itself from what it drew a frame earlier and the body from
// its own last height: a few frames let both settle before anything is
// clicked.
desktop_ui::WidgetSnapshot settled(Harness& h, desktop_ui::AppState& state) {
    for (int i = 0; i < 3; ++i) draw(h, state);
    return draw(h, state);
}

const desktop_ui::WidgetNode* find(const desktop_ui::WidgetSnapshot& s, std::string_view role,
                                   std::string_view label) {
    for (const auto& [id, n] : s.nodes)
        if (n.role == role && n.label == label) return &n;
    return nullptr;
}

void click(Harness& h, desktop_ui::AppState& state, const desktop_ui::WidgetNode& node) {
    ASSERT_TRUE(node.bounds.has_value());
    h.mouse((node.bounds->x0 + node.bounds->x1) / 2, (node.bounds->y0 + node.bounds->y1) / 2);
    draw(h, state);
    h.button(true);
    draw(h, state);
    h.button(false);
    draw(h, state);
}

void open_two_pages(desktop_ui::AppState& state) {
    const auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /PageLayout /TwoColumnLeft >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj
5 0 obj << /Title (Minutes) /Producer (hand) >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R /Info 5 0 R >>
{{startxref}})");
    auto bytes =
        std::make_shared<const std::vector<std::uint8_t>>(pdf.text.begin(), pdf.text.end());
    const kv::engine::DocumentSession settings;
    auto loaded = kv::engine::load_open_document(kv::engine::make_load_context(settings),
                                                 "minutes.pdf", std::nullopt, bytes, std::nullopt);
    ASSERT_TRUE(loaded);
    desktop_ui::adopt_session_document(state, 1, std::move(*loaded));
    desktop_ui::view::DocView tab;
    tab.doc_id = 1;
    tab.page_count = 2;
    state.tabs.push_back(std::move(tab));
    state.active_tab = 0;
}

TEST(PropertiesDialog, TabsShowTheDocumentAndTheRowFollowsTheEdits) {
    Harness h;
    desktop_ui::AppState state;
    open_two_pages(state);
    state.dialog = desktop_ui::DialogKind::Properties;
    state.dialog_detail = 0;
    auto shown = settled(h, state);
    EXPECT_NE(find(shown, "Label", "minutes.pdf"), nullptr);
    EXPECT_NE(find(shown, "Label", "hand"), nullptr);
    EXPECT_NE(find(shown, "Button", "Close"), nullptr);
    EXPECT_EQ(find(shown, "Button", "OK"), nullptr);

    // The Initial View tab reads the layout and keeps the dialog open.
    click(h, state, *find(shown, "Button", "Initial View"));
    ASSERT_EQ(state.dialog, desktop_ui::DialogKind::Properties);
    EXPECT_EQ(state.dialog_detail, 1);
    shown = settled(h, state);
    EXPECT_NE(find(shown, "Label", "Layout and Magnification"), nullptr);
    EXPECT_NE(find(shown, "Label", "of 2"), nullptr);
    ASSERT_TRUE(state.dialog_states.initial_view);
    EXPECT_EQ(state.dialog_states.initial_view->settings.layout,
              kv::organize::OpeningLayout::TwoUpContinuous);
    const auto* resize = find(shown, "CheckBox", "Resize window to initial page");
    ASSERT_NE(resize, nullptr);
    click(h, state, *resize);
    EXPECT_TRUE(state.dialog_states.initial_view->settings.fit_window);
    shown = settled(h, state);
    EXPECT_NE(find(shown, "Button", "OK"), nullptr);
    EXPECT_NE(find(shown, "Button", "Cancel"), nullptr);

    // The other tabs' facts.
    state.dialog_detail = 3;
    shown = settled(h, state);
    EXPECT_NE(find(shown, "Label", "No fonts are referenced by the pages."), nullptr);
    state.dialog_detail = 4;
    shown = settled(h, state);
    EXPECT_NE(find(shown, "Label", "Number of pages"), nullptr);
    EXPECT_NE(find(shown, "Label", "None"), nullptr);  // no repairs
    EXPECT_NE(find(shown, "RadioButton", "Left Edge"), nullptr);

    // Cancel drops the edit: the document keeps its opening view.
    click(h, state, *find(shown, "Button", "Cancel"));
    EXPECT_FALSE(state.dialog.has_value());
    EXPECT_FALSE(state.dialog_states.initial_view.has_value());
    EXPECT_TRUE(desktop_ui::active_session_document(state)->undo.empty());
}

TEST(PropertiesDialog, SecurityTabOffersProtectionAndClosesForIt) {
    Harness h;
    desktop_ui::AppState state;
    open_two_pages(state);
    std::vector<std::string> ran;
    state.hooks.run_command = [&](desktop_ui::AppState&, std::string_view id) {
        ran.emplace_back(id);
        return true;
    };
    state.dialog = desktop_ui::DialogKind::Properties;
    state.dialog_detail = 2;
    const auto shown = settled(h, state);
    EXPECT_NE(find(shown, "Label", "No security"), nullptr);
    const auto* protect = find(shown, "Button", "Protect using password\u2026");
    ASSERT_NE(protect, nullptr);
    click(h, state, *protect);
    EXPECT_FALSE(state.dialog.has_value());
    EXPECT_EQ(ran, std::vector<std::string>{"protect.password"});
}

TEST(PropertiesDialog, RightToLeftCaptionsStandRightOfTheirValues) {
    Harness h;
    desktop_ui::AppState state;
    open_two_pages(state);
    desktop_ui::apply_interface_language("ar");
    state.dialog = desktop_ui::DialogKind::Properties;
    state.dialog_detail = 4;
    const auto shown = settled(h, state);
    const std::string caption(desktop_ui::tr("Number of pages"));
    desktop_ui::apply_interface_language("en");
    const auto* label = find(shown, "Label", caption);
    const auto* value = find(shown, "Label", "2");
    ASSERT_NE(label, nullptr);
    ASSERT_NE(value, nullptr);
    EXPECT_GT(label->bounds->x0, value->bounds->x1);
    EXPECT_NEAR(label->bounds->y0, value->bounds->y0, 6);
}

TEST(ShortcutsDialog, KeysAndDescriptionsInTheirColumns) {
    Harness h;
    desktop_ui::AppState state;
    state.dialog = desktop_ui::DialogKind::Shortcuts;
    draw(h, state);
    const auto shown = draw(h, state);
    const auto* keys = find(shown, "Label", "Ctrl+O");
    const auto* what = find(shown, "Label", "Open");
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(what, nullptr);
    EXPECT_LT(keys->bounds->x1, what->bounds->x0);
    EXPECT_NEAR(keys->bounds->y0, what->bounds->y0, 4);
}

}  // namespace
}  // namespace ui_imgui
