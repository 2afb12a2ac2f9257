#pragma once
// The smallest and largest size of each dockable panel, in points.

#include "desktop-ui/dock_panel.h"
#include "mardel-ui/dock_size_limits.h"

namespace desktop_ui {

// The document view needs room for a page; the side panels stay readable
// and never grow wider than a column of controls.
mardel_ui::SizeLimits panel_size_limits(PanelId panel);

// The smallest extent the dock area gives any panel of the application.
inline constexpr float kAppMinPanelExtent = 96;

}  // namespace desktop_ui
