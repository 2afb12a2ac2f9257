#pragma once
// The status line as the document view frame sets it: the text replaces the
// previous message and is stamped with the time of the next frame.

#include <string>

namespace desktop_ui {
struct AppState;
}

namespace desktop_ui::view {

void frame_status(AppState& state, std::string text);

}  // namespace desktop_ui::view
