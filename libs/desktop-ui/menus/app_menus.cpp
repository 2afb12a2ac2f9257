#include "desktop-ui/menus/app_menus.h"

#include "desktop-ui/translate.h"
#include "desktop-ui/view/view_navigation.h"
#include "desktop-ui/view/view_zoom.h"

namespace desktop_ui::menus {

std::optional<size_t> active_document_tab(const AppState& state) {
    if (!state.active_tab || *state.active_tab >= state.tabs.size()) return std::nullopt;
    if (find_app_document(state, state.tabs[*state.active_tab].doc_id) == nullptr)
        return std::nullopt;
    return state.active_tab;
}

MenuFacts menu_facts(const AppState& state) {
    MenuFacts f;
    if (const auto tab = active_document_tab(state)) {
        const DocView& view = state.tabs[*tab];
        f.document_active = true;
        f.two_up = view.layout == PageLayoutKind::TwoUp;
        f.continuous = view.continuous;
        f.cover_apart = view.two_up_cover;
        f.back_history = !view.back_history.empty();
        f.forward_history = !view.forward_history.empty();
    }
    if (state.workspace.side_panel)
        f.side_panel = static_cast<std::uint8_t>(*state.workspace.side_panel);
    f.theme = static_cast<std::uint8_t>(state.settings.theme);
    for (const auto& file : state.settings.recent) f.recent.push_back({file.name, file.path});
    return f;
}

MenuContext menu_context(const AppState& state, const Translator& tr, CommandFacts facts) {
    MenuContext ctx;
    ctx.tr = &tr;
    ctx.command = command_lookup(std::move(facts));
    ctx.facts = menu_facts(state);
    ctx.table = command_rows();
    return ctx;
}

std::string main_window_title(const std::optional<std::string>& document_title, bool combine_shown,
                              const Translator& tr) {
    constexpr std::string_view kSuffix = " \u2014 Kelvora PDF";
    if (document_title) return *document_title + std::string(kSuffix);
    if (combine_shown) return std::string(tr.tr("Combine files")) + std::string(kSuffix);
    return "Kelvora PDF";
}

std::optional<WorkspaceMode> mode_from_name(std::string_view name) {
    for (auto mode : kWorkspaceModes) {
        if (workspace_mode_name(mode) == name) return mode;
    }
    return std::nullopt;
}

TitleBarStep title_bar_step(TitleBarApplied applied, bool system_title_bar) {
    TitleBarStep step;
    const auto wanted = system_title_bar ? TitleBarApplied::On : TitleBarApplied::Off;
    step.applied = applied;
    if (applied != wanted) {
        // A window never told anything already has no system decorations.
        if (!(applied == TitleBarApplied::Never && !system_title_bar))
            step.system_decorations = system_title_bar;
        step.applied = wanted;
    }
    step.custom_chrome = !system_title_bar;
    return step;
}

std::uint16_t turned_rotation(std::uint16_t rotation, bool clockwise) {
    const unsigned r = (rotation % 360U + (clockwise ? 90U : 270U)) % 360U;
    return static_cast<std::uint16_t>(r);
}

bool apply_menu_action(AppState& state, const MenuAction& action, const MenuServices& services) {
    if (const auto* command = std::get_if<CommandAction>(&action)) {
        if (services.run_command) services.run_command(state, command->id);
        return true;
    }
    if (std::holds_alternative<ClearRecentAction>(action)) {
        if (services.run_command) services.run_command(state, "file.clear_recent");
        return true;
    }
    if (const auto* recent = std::get_if<OpenRecentAction>(&action)) {
        for (size_t i = 0; i < state.tabs.size(); ++i) {
            const auto* doc = find_app_document(state, state.tabs[i].doc_id);
            if (doc != nullptr && doc->doc.path && *doc->doc.path == recent->path) {
                state.active_tab = i;
                return true;
            }
        }
        if (services.open_path) services.open_path(state, recent->path);
        return true;
    }
    const auto& view = std::get<ViewMenuAction>(action);
    if (view.action <= 10) {
        auto& ws = state.workspace;
        if (ws.workspace_mode == WorkspaceMode::Read) ws.saved_side_panel.reset();
        if (view.action == 0) ws.comments_dismissed = false;
        ws.side_panel_dismissed = false;
        ws.side_panel = static_cast<SidePanel>(view.action);
        ws.pending_activations.push_back(PanelId::inspector);
        return true;
    }
    if (view.action >= 11 && view.action <= 20) {
        // Without a valid document tab these do nothing.
        if (const auto tab = active_document_tab(state))
            apply_view_action(state.tabs[*tab], view.action);
        return true;
    }
    return false;
}

void apply_view_action(AppState& state, const ViewAction& action) {
    switch (action.kind) {
        case ViewActionKind::Appearance:
            state.dialog = DialogKind::Preferences;
            state.dialog_detail = kPreferencesAppearanceSection;
            return;
        case ViewActionKind::Licences:
            state.dialog = DialogKind::About;
            state.dialog_detail = kAboutLicencesPage;
            return;
        case ViewActionKind::Panel:
            apply_menu_action(state, ViewMenuAction{static_cast<ViewNumber>(action.panel)}, {});
            return;
        default: {
            // ActualSize to NextView run in the menu's numbering from 11 on.
            const auto offset = static_cast<unsigned>(action.kind) -
                                static_cast<unsigned>(ViewActionKind::ActualSize);
            apply_menu_action(state, ViewMenuAction{static_cast<ViewNumber>(11U + offset)}, {});
            return;
        }
    }
}

void apply_view_action(DocView& view, ViewNumber action) {
    switch (action) {
        case 11:
            view::set_zoom_centered(view, 1.0F);
            break;
        case 12:
            view.fit_mode = FitMode::Page;
            break;
        case 13:
            view.fit_mode = FitMode::Width;
            break;
        case 14:
            view.fit_mode = FitMode::Height;
            view.scroll_request = view::ScrollRequest{view.current_page, 0.0F};
            break;
        case 15:
        case 16:
            view::zoom_step(view, action == 15);
            break;
        case 17:
        case 18:
            view.rotation = turned_rotation(view.rotation, action == 17);
            view.scroll_request = view::ScrollRequest{view.current_page, 0.0F};
            break;
        case 19:
        case 20:
            view::history_step(view, action == 20);
            break;
        default:
            break;
    }
}

}  // namespace desktop_ui::menus
