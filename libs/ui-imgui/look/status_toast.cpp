#include "ui-imgui/look/status_toast.h"

#include "ui-imgui/look/widgets.h"

namespace ui_imgui::look {

void toast(desktop_ui::AppState& app, float progress_notice_height) {
    StatusToast status{app.status, app.status_age};
    toast(status, progress_notice_height);
    app.status = std::move(status.message);
    app.status_age = status.first_shown;
}

}  // namespace ui_imgui::look
