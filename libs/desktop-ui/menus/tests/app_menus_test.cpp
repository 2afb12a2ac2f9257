#include "desktop-ui/menus/app_menus.h"

#include <gtest/gtest.h>

#include <functional>

#include "desktop-ui/translate.h"
#include "desktop-ui/view/view_navigation.h"

namespace desktop_ui::menus {
namespace {

TEST(AppMenus, FactsAndChoicesOnTheHomeTab) {
    AppState state;
    state.settings.recent = {{"a.pdf", "/x/a.pdf", 1, 2}};
    state.settings.theme = ThemeChoice::Dark;
    state.active_tab = 3;  // names no tab: no document
    auto facts = menu_facts(state);
    EXPECT_FALSE(facts.document_active);
    EXPECT_EQ(facts.theme, 2);
    ASSERT_EQ(facts.recent.size(), 1U);
    EXPECT_EQ(facts.recent[0].path, "/x/a.pdf");

    std::vector<std::string> ran;
    std::vector<std::string> opened;
    MenuServices services{[&](AppState&, std::string_view c) { ran.emplace_back(c); },
                          [&](AppState&, std::string_view p) { opened.emplace_back(p); }};
    EXPECT_TRUE(apply_menu_action(state, CommandAction{"file.open"}, services));
    EXPECT_TRUE(apply_menu_action(state, ClearRecentAction{}, services));
    EXPECT_EQ(ran, (std::vector<std::string>{"file.open", "file.clear_recent"}));
    EXPECT_TRUE(apply_menu_action(state, OpenRecentAction{"/x/a.pdf"}, services));
    EXPECT_EQ(opened, std::vector<std::string>{"/x/a.pdf"});

    state.workspace.workspace_mode = WorkspaceMode::Read;
    state.workspace.saved_side_panel = SidePanel::Tags;
    state.workspace.comments_dismissed = true;
    EXPECT_TRUE(apply_menu_action(state, ViewMenuAction{0}, services));
    EXPECT_EQ(state.workspace.side_panel, SidePanel::Comments);
    EXPECT_FALSE(state.workspace.saved_side_panel);
    EXPECT_FALSE(state.workspace.comments_dismissed);
    EXPECT_EQ(menu_facts(state).side_panel, 0);
    EXPECT_TRUE(apply_menu_action(state, ViewMenuAction{15}, services));  // no document: nothing
    EXPECT_FALSE(apply_menu_action(state, ViewMenuAction{22}, services));

    DocView view;
    view.current_page = 4;
    for (int i = 0; i < 4; ++i) apply_view_action(view, 17);
    EXPECT_EQ(view.rotation, 0);
    apply_view_action(view, 18);
    EXPECT_EQ(view.rotation, 270);
    ASSERT_TRUE(view.scroll_request);
    EXPECT_EQ(view.scroll_request->page, 4U);
    apply_view_action(view, 14);
    EXPECT_EQ(view.fit_mode, FitMode::Height);
    apply_view_action(view, 12);
    EXPECT_EQ(view.fit_mode, FitMode::Page);
}

TEST(AppMenus, ViewActionsChangeTheApplicationState) {
    using K = ViewActionKind;
    struct Case {
        ViewAction action;
        std::function<void(DocView&)> before;
        std::function<bool(const AppState&, const DocView&)> expect;
    };
    const auto none = [](DocView&) {};
    const auto visited = [](DocView& v) { view::go_to_page(v, 5); };
    const Case kCases[] = {
        {{K::ActualSize},
         [](DocView& v) { v.zoom = 2.5F; },
         [](const AppState&, const DocView& v) { return v.zoom == 1.0F; }},
        {{K::PageLevel},
         none,
         [](const AppState&, const DocView& v) { return v.fit_mode == FitMode::Page; }},
        {{K::FitWidth},
         [](DocView& v) { v.fit_mode = FitMode::None; },
         [](const AppState&, const DocView& v) { return v.fit_mode == FitMode::Width; }},
        {{K::FitHeight},
         none,
         [](const AppState&, const DocView& v) { return v.fit_mode == FitMode::Height; }},
        {{K::ZoomIn}, none, [](const AppState&, const DocView& v) { return v.zoom > 1.0F; }},
        {{K::ZoomOut}, none, [](const AppState&, const DocView& v) { return v.zoom < 1.0F; }},
        {{K::RotateCw}, none, [](const AppState&, const DocView& v) { return v.rotation == 90; }},
        {{K::RotateCcw}, none, [](const AppState&, const DocView& v) { return v.rotation == 270; }},
        {{K::PrevView},
         visited,
         [](const AppState&, const DocView& v) { return v.current_page == 0; }},
        {{K::NextView},
         [](DocView& v) {
             view::go_to_page(v, 5);
             view::history_step(v, false);
         },
         [](const AppState&, const DocView& v) { return v.current_page == 5; }},
        {{K::Panel, SidePanel::Tags},
         none,
         [](const AppState& s, const DocView&) {
             return s.workspace.side_panel == SidePanel::Tags && !s.workspace.side_panel_dismissed;
         }},
        {{K::Appearance},
         none,
         [](const AppState& s, const DocView&) {
             return s.dialog == DialogKind::Preferences &&
                    s.dialog_detail == kPreferencesAppearanceSection;
         }},
        {{K::Licences},
         none,
         [](const AppState& s, const DocView&) {
             return s.dialog == DialogKind::About && s.dialog_detail == kAboutLicencesPage;
         }},
    };
    for (const auto& c : kCases) {
        AppState state;
        AppDocument doc;
        doc.id = 1;
        state.documents.push_back(std::move(doc));
        DocView view;
        view.doc_id = 1;
        view.page_count = 10;
        state.tabs.push_back(std::move(view));
        state.active_tab = 0;
        state.workspace.side_panel_dismissed = true;
        c.before(state.tabs[0]);
        apply_view_action(state, c.action);
        EXPECT_TRUE(c.expect(state, state.tabs[0])) << debug_form(c.action);
    }

    // Without a document tab the view's actions do nothing; the dialogs still open.
    AppState empty;
    apply_view_action(empty, ViewAction{K::ZoomIn});
    EXPECT_TRUE(empty.tabs.empty());
    apply_view_action(empty, ViewAction{K::Licences});
    EXPECT_EQ(empty.dialog, DialogKind::About);
}

TEST(AppMenus, WindowTitleRotationAndContext) {
    const Translator tr(english_locale(), locale_catalog(english_locale()));
    EXPECT_EQ(main_window_title(std::string("Report"), false, tr), "Report \u2014 Kelvora PDF");
    EXPECT_EQ(main_window_title(std::nullopt, true, tr), "Combine files \u2014 Kelvora PDF");
    EXPECT_EQ(main_window_title(std::nullopt, false, tr), "Kelvora PDF");
    std::uint16_t r = 0;
    for (int i = 0; i < 4; ++i) r = turned_rotation(r, true);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(turned_rotation(0, false), 270);

    struct Case {
        TitleBarApplied applied;
        bool setting;
        std::optional<bool> told;
        TitleBarApplied after;
    };
    const Case kCases[] = {
        {TitleBarApplied::Never, false, std::nullopt, TitleBarApplied::Off},
        {TitleBarApplied::Never, true, true, TitleBarApplied::On},
        {TitleBarApplied::On, false, false, TitleBarApplied::Off},
        {TitleBarApplied::Off, false, std::nullopt, TitleBarApplied::Off},
        {TitleBarApplied::Off, true, true, TitleBarApplied::On},
    };
    for (const auto& c : kCases) {
        const auto step = title_bar_step(c.applied, c.setting);
        EXPECT_EQ(step.system_decorations, c.told);
        EXPECT_EQ(step.applied, c.after);
        EXPECT_EQ(step.custom_chrome, !c.setting);
    }
    EXPECT_EQ(mode_from_name("sign"), WorkspaceMode::Sign);
    EXPECT_EQ(mode_from_name("Sign"), std::nullopt);
    EXPECT_EQ(mode_from_name("read "), std::nullopt);

    AppState state;
    auto ctx = menu_context(state, tr, {});
    const auto file = menu_entries_for(ctx, "File");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(as_item(file[0])->label, "Open\u2026");
    EXPECT_EQ(as_item(file[0])->shortcut, "Ctrl+O");
}

}  // namespace
}  // namespace desktop_ui::menus
