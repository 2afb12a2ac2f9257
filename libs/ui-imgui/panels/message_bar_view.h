#pragma once
// The message bar strip at the top of the document view.

#include "desktop-ui/panels/message_bar_model.h"

namespace ui_imgui::panels {

// Draws the chosen bar (nothing for none) across the current window's width
// and returns its clicks.
desktop_ui::DocumentBarRequests document_bar(const desktop_ui::DocumentBar& bar,
                                             bool field_highlights_on);

}  // namespace ui_imgui::panels
