#include "desktop-ui/app/app_state.h"

#include <gtest/gtest.h>

#include "desktop-ui/app/ui_options.h"

namespace desktop_ui {
namespace {

TEST(AppState, NewStateShowsHomePageWithoutDialogOrStatusAndPollsMotionAtOnce) {
    AppState state;
    EXPECT_FALSE(state.active_tab);
    EXPECT_FALSE(state.dialog);
    EXPECT_EQ(to_byte(state.dialog), 255);
    EXPECT_FALSE(state.status);
    EXPECT_TRUE(std::isinf(state.motion_polled_at) && state.motion_polled_at < 0);
    EXPECT_EQ(mode_of(state), WorkspaceMode::All);
    EXPECT_EQ(state.last_comment_tools, kDefaultLastCommentTools);
    EXPECT_FALSE(modal_state_present(state));
}

TEST(AppState, DocumentIdsStartAtOneAndAreNeverReused) {
    AppState state;
    EXPECT_EQ(allocate_doc_id(state), 1u);
    EXPECT_EQ(allocate_doc_id(state), 2u);
    state.documents.push_back(AppDocument{.id = 2});
    EXPECT_EQ(allocate_doc_id(state), 3u);
    EXPECT_NE(engine_document(state, 2), nullptr);
    EXPECT_EQ(engine_document(state, 1), nullptr);
    EXPECT_EQ(doc_id_debug_form(3), "DocId(3)");
}

TEST(AppState, TabWhoseDocumentIsGoneHasNoActiveDocumentButKeepsItsIndex) {
    AppState state;
    state.tabs.emplace_back().doc_id = 4;
    state.tabs.emplace_back().doc_id = 9;
    state.documents.push_back(AppDocument{.id = 9});
    state.active_tab = 0;
    EXPECT_NE(active_view(state), nullptr);
    EXPECT_EQ(active_document(state), nullptr);
    state.active_tab = 1;
    ASSERT_NE(active_document(state), nullptr);
    EXPECT_EQ(active_document(state)->id, 9u);
    state.active_tab = 2;
    EXPECT_EQ(active_view(state), nullptr);
}

TEST(UiEnums, DebugForms) {
    EXPECT_EQ(
        debug_form(DialogKind::Properties, static_cast<std::uint8_t>(PropertiesTab::Security)),
        "Properties(Security)");
    EXPECT_EQ(debug_form(DialogKind::Preferences, 0), "Preferences");
    EXPECT_EQ(debug_form(DialogKind::Export, 3), "Export(AllImages)");
    EXPECT_EQ(debug_form(DialogKind::Marks, 1), "Marks(Watermark)");
    EXPECT_EQ(debug_form(std::optional<DialogKind>{}, 0), "");
    EXPECT_EQ(debug_form(DialogKind::CertificateViewer, 0), "CertificateViewer");
    EXPECT_EQ(static_cast<int>(DialogKind::CertificateViewer), 44);
    EXPECT_EQ(static_cast<int>(DialogKind::Recovery), 26);
    EXPECT_EQ(dialog_from_byte(255), std::nullopt);
    EXPECT_EQ(dialog_from_byte(37), DialogKind::Preferences);

    EXPECT_EQ(view_action_menu_id({ViewActionKind::ZoomIn}), "kv.menu.hand.ZoomIn");
    EXPECT_EQ(view_action_menu_id({ViewActionKind::Panel, SidePanel::Tags}),
              "kv.menu.hand.Panel(Tags)");
    EXPECT_EQ(view_action_label({ViewActionKind::Panel, SidePanel::Accessibility}),
              "Accessibility Checker");
    EXPECT_EQ(view_action_label({ViewActionKind::Appearance}), "Appearance settings\xE2\x80\xA6");

    EXPECT_EQ(debug_form(LeftPanelView::all_tools()), "AllTools");
    EXPECT_EQ(debug_form(LeftPanelView::of_tool("measure")), "Tool(\"measure\")");
    EXPECT_EQ(debug_form(LeftPanelView::of_tool("a\"b\\c")), "Tool(\"a\\\"b\\\\c\")");

    EXPECT_EQ(debug_form(WorkspaceMode::All), "AllTools");
    EXPECT_EQ(debug_form(FitMode::None), "None");
    EXPECT_EQ(debug_form(page_layout_kind(PageLayout{.side_by_side = true, .continuous = false})),
              "TwoUp");
    EXPECT_EQ(debug_form(effective_theme(true)), "Dark");
    EXPECT_EQ(dock_error_text(DockError::NotAllowed),
              "this panel does not allow the requested docking operation");
    EXPECT_EQ(dock_error_text(DockError::LimitExceeded),
              "docking layout exceeds its size or depth limit");
}

}  // namespace
}  // namespace desktop_ui

namespace desktop_ui {
namespace {

TEST(UiOptions, RefusedValuesChangeNothingAndKnownOnesApply) {
    AppState state;
    const std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> cases = {
        {"bogus", "1", "unknown option bogus"},
        {"page", "3", "`page` needs an open document"},
        {"mode", "reading", "mode must be all, read, edit, convert or sign"},
        {"mode", "edit", std::nullopt},
        {"panel", "nothing", "unknown panel nothing"},
        {"panel", "tags", std::nullopt},
        {"tool", "hammer", "unknown tool hammer"},
        {"tool", "measure", std::nullopt},
        {"theme", "purple", "theme must be light, dark, or system"},
        {"theme", "Dark", std::nullopt},
        {"scroll_speed", "FAST", std::nullopt},
        {"system-title-bar", "yes", "system-title-bar must be true or false"},
        {"default-layout", "two-up-single", std::nullopt},
        {"dialog", "security", std::nullopt},
    };
    for (const auto& [key, value, expected] : cases) {
        EXPECT_EQ(apply_ui_state_option(state, key, value), expected) << key << "=" << value;
    }
    EXPECT_EQ(state.workspace.workspace_mode, WorkspaceMode::Edit);
    EXPECT_EQ(state.mode_override, WorkspaceMode::Edit);
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Tags);
    EXPECT_EQ(debug_form(state.left_panel), "Tool(\"measure\")");
    EXPECT_EQ(state.settings.theme, ThemeChoice::Dark);
    EXPECT_EQ(state.settings.scroll_speed, ScrollSpeed::Fast);
    EXPECT_EQ(state.settings.default_layout,
              (PageLayout{.side_by_side = true, .continuous = false}));
    EXPECT_EQ(debug_form(state.dialog, state.dialog_detail), "Properties(Security)");
    // An unknown dialog is refused and leaves the open one.
    const auto refused = apply_ui_state_option(state, "dialog", "nonsense");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind("unknown dialog nonsense (none, properties, ", 0), 0u);
    EXPECT_EQ(state.dialog, DialogKind::Properties);
    EXPECT_EQ(apply_ui_state_option(state, "dialog", "none"), std::nullopt);
    EXPECT_FALSE(state.dialog);
}

}  // namespace
}  // namespace desktop_ui
