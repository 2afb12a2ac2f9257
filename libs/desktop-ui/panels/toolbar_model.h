#pragma once
// The document toolbar at the foot of the rail: the fit toggle and view
// rotation, the zoom percentage, the page display button and committing the
// page-number field. Paging and zoom steps are the view's own.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

// "100%" for zoom 1.0: the zoom times 100, rounded.
std::string zoom_percent_text(float zoom);

// Fit width becomes fit page; every other mode becomes fit width. The current
// page scrolls to its top.
void toggle_fit(DocView& view);
// A quarter turn clockwise; the current page scrolls to its top.
void rotate_view_clockwise(DocView& view);

// "maximize" in fit width, else "maximize-2".
std::string_view fit_toggle_icon(FitMode mode);

// Commits the page-number field: goes to the typed page or label, else puts
// the current page number back into the field. Returns whether it moved.
bool commit_page_entry(DocView& view, const std::vector<std::string>& labels);

// The page display button's icon and its layout name ("Two-page view" or
// "Single page").
std::string_view page_display_icon(const DocView& view);
std::string_view page_display_layout_name(const DocView& view);

}  // namespace desktop_ui
