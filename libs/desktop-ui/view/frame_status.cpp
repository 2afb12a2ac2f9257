#include "desktop-ui/view/frame_status.h"

#include "desktop-ui/app/app_state.h"

namespace desktop_ui::view {

void frame_status(AppState& state, std::string text) {
    state.status = std::move(text);
    state.status_age = 0.0;
}

}  // namespace desktop_ui::view
