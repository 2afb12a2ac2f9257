#pragma once
// Draws the start-up splash over the whole main viewport while it is due.

#include "ui-imgui/look/splash_model.h"

namespace ui_imgui::look {

// Draws this frame's splash; true when it drew. A click on it or any key press
// while it is held starts the fade.
bool show_splash(SplashState& state, double now);

}  // namespace ui_imgui::look
