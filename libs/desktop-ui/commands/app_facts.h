#pragma once
// What menus, the palette and the search need to know to show commands as
// enabled or not, read from the application state.

#include "desktop-ui/menus/command_menus.h"

namespace desktop_ui {

struct AppState;

menus::CommandFacts app_command_facts(const AppState& state);

}  // namespace desktop_ui
