#pragma once
// The bodies of the document properties dialog's five tabs, drawn into its
// label-and-value grid: Description, Initial View, Security, Fonts and
// Advanced. They edit the working copies and write the command and revision
// requests; nothing here changes the document.

#include <cstdint>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/dialogs/dialog_requests.h"

namespace ui_imgui::dialogs {

void properties_tab_body(desktop_ui::AppState& state, std::uint8_t tab,
                         desktop_ui::dialogs::DialogRequests& requests);

}  // namespace ui_imgui::dialogs
