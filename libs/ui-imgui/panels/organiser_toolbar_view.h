#pragma once
// The page organiser's toolbar row.

#include <cstdint>
#include <optional>
#include <span>

#include "desktop-ui/panels/organiser_toolbar_model.h"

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

}  // namespace ui_imgui::panels
