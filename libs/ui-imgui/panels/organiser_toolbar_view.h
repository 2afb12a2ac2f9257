#pragma once
// The page organiser's toolbar row.

#include <cstdint>
#include <optional>
#include <span>

#include "desktop-ui/panels/organiser_toolbar_model.h"

namespace desktop_ui {
struct AppState;
}

namespace ui_imgui::panels {

enum class PageSelectRule : std::uint8_t { All, Odd, Even, Landscape, Portrait };

struct OrganiserOutcome {
    std::optional<desktop_ui::PageDialogRequest> dialog;
    std::optional<PageSelectRule> select;
};

// Draws the buttons into the current row; a click places the view's pending
// edit or comes back as a dialog or selection request.
OrganiserOutcome page_organiser_toolbar(desktop_ui::DocView& view,
                                        const desktop_ui::OrganiserSelection& selection,
                                        std::span<const desktop_ui::view::ViewPage> pages,
                                        bool enabled);

// The organise view's strip for the active tab: the toolbar, then the page
// count text. Its dialog requests become the tab's deferred action; a page
// rule selects the matching pages at once.
void organise_strip(desktop_ui::AppState& state, desktop_ui::DocView& view, bool enabled);

}  // namespace ui_imgui::panels
