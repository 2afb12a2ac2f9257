#pragma once
// The bars and tips the document view draws over a tab: the information bar
// strip, the hover tip, the floating find bar's area, the text-selection
// action bar, and the organise grid's drop indicator. Each draws from what
// it is given and reports what the user clicked.

#include <imgui.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop-ui/view/frame_info_bar.h"
#include "desktop-ui/view/frame_organise.h"
#include "desktop-ui/view/frame_selection_bar.h"

namespace ui_imgui {

// The strip at the top of the tab body; the clicked button, if any.
std::optional<desktop_ui::view::InfoBarButton> draw_info_bar(const desktop_ui::view::InfoBar& bar,
                                                             desktop_ui::DocId doc);

// Where the hover tip stands relative to the point it explains, and how
// wide its text may run before it wraps.
inline constexpr float kHoverTipOffsetX = 14;
inline constexpr float kHoverTipOffsetY = 16;
inline constexpr float kHoverTipWrap = 320;
inline constexpr const char* kHoverTipId = "canvas-hover";
void draw_hover_tip(const std::string& text, ImVec2 point);

// The find bar's area pinned 18 points from the right and 12 below the top
// of the view's region; `contents` lays out its row.
inline constexpr const char* kFindBarId = "find-bar";
void draw_find_bar_area(ImVec2 region_min, ImVec2 region_max, bool dark,
                        const std::function<void()>& contents);

// The action bar at its placement; the clicked action, if any.
std::optional<desktop_ui::view::SelectionAction> draw_selection_bar(
    const desktop_ui::view::SelectionBarPlacement& at,
    const std::vector<desktop_ui::view::SelectionBarButton>& buttons, desktop_ui::DocId doc);

// The drop indicator over the grid, clipped to the grid area shrunk by 2.
void draw_drop_indicator(ImDrawList* list, const desktop_ui::view::DropIndicator& indicator,
                         ImVec2 grid_min, ImVec2 grid_max);

}  // namespace ui_imgui
