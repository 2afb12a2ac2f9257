#include "desktop-ui/app/status.h"

#include "desktop-ui/app/app_state.h"

namespace desktop_ui {

void set_status(AppState& state, std::string_view english) {
    set_status_text(state, std::string(tr(english)));
}

void set_status_fmt(AppState& state, std::string_view english_template,
                    const Placeholders& values) {
    set_status_text(state, fill_placeholders(tr(english_template), values));
}

void set_status_text(AppState& state, std::string text) {
    state.status = std::move(text);
    state.status_age = 0.0;
}

bool status_visible(AppState& state, double now) {
    if (!state.status) return false;
    if (state.status_age == 0.0) state.status_age = now;
    if (now - state.status_age > kStatusSeconds) {
        state.status.reset();
        return false;
    }
    return true;
}

}  // namespace desktop_ui
