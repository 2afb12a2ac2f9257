#pragma once
// The document view as the application state holds it: each tab's page list
// from its document, a new tab's default view from the settings, and the
// render pump over every tab.

#include <vector>

#include "desktop-ui/app/app_state.h"
#include "desktop-ui/view/render_pump.h"

namespace desktop_ui::view {

// One entry per page of the document, as last inspected.
std::vector<ViewPage> view_pages(const AppDocument& document);

// The view a new tab starts with, from the settings' default zoom and layout
// and the field-highlight choice.
DefaultView default_view(const PersistedSettings& settings);

// The render pump over the application's tabs: the active tab plans, hands
// its requests over and takes its results; the others give their images
// back. `pixels_per_point` is the display's pixels per logical pixel.
PumpOutcome render_pump(AppState& state, float pixels_per_point, const IntakeContext& context);

}  // namespace desktop_ui::view
