#pragma once
// The menus' view of the application state: the facts a menu model reads
// (active document, its layout and history, side panel, theme, recent
// files), and the menu-bar choices the state itself can carry out.

#include <functional>
#include <string_view>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/menus/command_menus.h"
#include "desktop-ui/menus/menu_model.h"

namespace desktop_ui::menus {

// The active document tab's index, when it names a tab whose document exists.
std::optional<size_t> active_document_tab(const AppState& state);

MenuFacts menu_facts(const AppState& state);

// Everything the menu models need this frame; `tr` must outlive the context.
MenuContext menu_context(const AppState& state, const Translator& tr, CommandFacts facts);

// The window title: the document's title (or the combine workspace's
// name) followed by " — Kelvora PDF", else "Kelvora PDF".
std::string main_window_title(const std::optional<std::string>& document_title, bool combine_shown,
                              const Translator& tr);

// Zoom, fit, rotate and history actions (11 to 20) on one view.
void apply_view_action(DocView& view, ViewNumber action);

// The workspace mode a name stands for ("all", "read", "edit", "convert",
// "sign"; exact bytes); none for any other text.
std::optional<WorkspaceMode> mode_from_name(std::string_view name);

// Which title-bar choice was last sent to the window.
enum class TitleBarApplied : std::uint8_t { Never, On, Off };
struct TitleBarStep {
    std::optional<bool> system_decorations;  // tell the window to show (true) or hide them
    TitleBarApplied applied = TitleBarApplied::Never;
    bool custom_chrome = false;  // lay the custom chrome's resize edges this frame
};
// One frame's title-bar handling while the custom title bar can be used.
TitleBarStep title_bar_step(TitleBarApplied applied, bool system_title_bar);

// A view rotation turned by a quarter clockwise or counterclockwise.
std::uint16_t turned_rotation(std::uint16_t rotation, bool clockwise);

// What the caller supplies to carry out a choice.
struct MenuServices {
    std::function<void(AppState&, std::string_view command)> run_command;
    std::function<void(AppState&, std::string_view path)> open_path;
};

// Carries out a menu-bar choice of the frame: a command, opening a recent
// file (switching to its tab when it is open already), clearing the recent
// list, choosing a side panel, or the active view's zoom, fit, rotation and
// history. Returns false for the two that open dialogs (appearance
// settings, licences), which the caller handles.
bool apply_menu_action(AppState& state, const MenuAction& action, const MenuServices& services);

// The Preferences section that holds the appearance settings, and the About
// window's detail that opens it on its open-source licences page.
inline constexpr std::uint8_t kPreferencesAppearanceSection = 3;
inline constexpr std::uint8_t kAboutLicencesPage = 1;

// Carries out a view action on the application state: a side panel, the
// active view's zoom, fit, rotation and history (nothing without a document
// tab), Preferences opened on its appearance section, or About opened on its
// licences page.
void apply_view_action(AppState& state, const ViewAction& action);

}  // namespace desktop_ui::menus
