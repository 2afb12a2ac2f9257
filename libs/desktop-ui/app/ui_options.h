#pragma once
// Interface options: one key with one text value that puts a piece of the
// interface into a chosen state. Given on the command line ("--page 3") and
// through the control channel.

#include <optional>
#include <string>
#include <string_view>

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

// None when applied; otherwise the English error text, and nothing changed.
std::optional<std::string> apply_ui_state_option(AppState& state, std::string_view key,
                                                 std::string_view value);

// Shows the tool's options in the tools panel (and the page grid for
// "organize").
void open_tool(AppState& state, std::string_view tool);

// The side panel a `panel` value names ("comments", ...).
std::optional<SidePanel> side_panel_by_option_name(std::string_view name);

}  // namespace desktop_ui
