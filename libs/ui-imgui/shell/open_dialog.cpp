#include "ui-imgui/shell/open_dialog.h"

#include "ui-imgui/dialogs/dialog_hub.h"
#include "ui-imgui/look/look_context.h"

namespace ui_imgui {

void draw_open_dialog(desktop_ui::AppState& state, desktop_ui::WidgetTreeBuilder& tree) {
    auto& context = look::look_context();
    desktop_ui::WidgetTreeBuilder* previous = context.tree;
    context.tree = &tree;
    dialogs::show_modal_dialogs(state);
    context.tree = previous;
}

}  // namespace ui_imgui
