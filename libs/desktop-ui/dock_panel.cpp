#include "desktop-ui/dock_panel.h"

namespace desktop_ui {

PanelPolicy application_panel_policy(PanelId panel) {
  if (panel == PanelId::canvas) return PanelPolicy{};
  return PanelPolicy{true, true, true, true};
}

DockResult apply_dock_operation_checked(Layout& layout, DockOperation operation) {
  return mardel_ui::apply_dock_operation_with_policy(layout, std::move(operation),
                                                     application_panel_policy);
}

}  // namespace desktop_ui
