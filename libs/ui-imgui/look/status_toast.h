#pragma once
// The application's status message shown as the toast: `status` is the message,
// `status_age` the toolkit time it was first shown (0 until then).

#include "desktop-ui/app/app_state.h"

namespace ui_imgui::look {

void toast(desktop_ui::AppState& app, float progress_notice_height);

}  // namespace ui_imgui::look
