#pragma once
// The one transient status message: set, it replaces the previous one and
// shows for 3.5 s from the first frame that draws it.

#include <string>
#include <string_view>

#include "desktop-ui/translate.h"

namespace desktop_ui {

struct AppState;

inline constexpr double kStatusSeconds = 3.5;
// While a message shows, the toast asks for a frame this often.
inline constexpr double kStatusRepaintSeconds = 0.1;

// Translates the English text with the thread's current catalogue and shows it.
void set_status(AppState& state, std::string_view english);
// Translates the template, fills its {name} placeholders and shows it.
void set_status_fmt(AppState& state, std::string_view english_template, const Placeholders& values);
// Shows a text as it is (already translated or not meant to be).
void set_status_text(AppState& state, std::string text);

// The toast's clock: stamps a message on its first drawn frame, removes it
// once it has shown for its time. True while the message is to be drawn.
bool status_visible(AppState& state, double now);

}  // namespace desktop_ui
