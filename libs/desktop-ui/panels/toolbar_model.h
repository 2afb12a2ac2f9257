#pragma once
// The document toolbar at the foot of the rail: where next and previous page
// lead in each page arrangement, the fit toggle and view rotation, the zoom
// percentage, and reading a typed page number or page label.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "desktop-ui/view/doc_view.h"

namespace desktop_ui {

// The page arrangement the page buttons step through.
struct SpreadLayout {
    bool two_up = false;
    bool cover = false;  // two-up with the first page alone
};

std::uint64_t toolbar_next_page(std::uint64_t page, SpreadLayout layout);
std::uint64_t toolbar_previous_page(std::uint64_t page, SpreadLayout layout);

// "100%" for zoom 1.0: the zoom times 100, rounded.
std::string zoom_percent_text(float zoom);

// Fit width becomes fit page; every other mode becomes fit width. The current
// page scrolls to its top.
void toggle_fit(DocView& view);
// A quarter turn clockwise; the current page scrolls to its top.
void rotate_view_clockwise(DocView& view);

// "maximize" in fit width, else "maximize-2".
std::string_view fit_toggle_icon(FitMode mode);

// The page a typed entry names, or none when the entry is refused. Labels win
// over numbers: the first page whose non-empty label equals the trimmed text
// (ASCII letters without regard to case) is taken, refused when it lies past
// the page count. Otherwise a decimal number with an optional leading "+",
// 1 to the page count.
std::optional<std::uint64_t> typed_page_target(std::string_view text,
                                               std::span<const std::string> labels,
                                               std::uint64_t page_count);

}  // namespace desktop_ui
