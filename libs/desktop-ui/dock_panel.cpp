#include "desktop-ui/dock_panel.h"

namespace desktop_ui {

std::string_view panel_title_source(PanelId panel) {
    switch (panel) {
        case PanelId::canvas:
            return "Document";
        case PanelId::tools:
            return "Tools";
        case PanelId::inspector:
            return "Inspector";
    }
    return "Document";
}

PanelPolicy application_panel_policy(PanelId panel) {
    if (panel == PanelId::canvas) return PanelPolicy{};
    return PanelPolicy{true, true, true, true};
}

DockResult apply_dock_operation_checked(Layout& layout, DockOperation operation) {
    return mardel_ui::apply_dock_operation_with_policy(layout, std::move(operation),
                                                       application_panel_policy);
}

}  // namespace desktop_ui
