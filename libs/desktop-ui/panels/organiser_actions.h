#pragma once
// What the page organiser's toolbar asks of the application beyond the
// view's pending edit: a dialog or picker, left as the tab's deferred action
// so that it runs after the frame with the pending edit committed first, and
// selecting the pages that follow a rule.

#include <cstdint>

#include "desktop-ui/panels/organiser_toolbar_model.h"

namespace desktop_ui {

struct AppState;

// Insert from a file, replace, extract or split for the active tab.
void request_organiser_dialog(AppState& state, PageDialogRequest request);

enum class PageRule : std::uint8_t { All, Odd, Even, Landscape, Portrait };
// Selects the active document's pages that follow the rule (page numbers
// counted from 1 for odd and even; square pages count as portrait).
void select_pages_by_rule(AppState& state, PageRule rule);

}  // namespace desktop_ui
