#pragma once
// How a tab fits its pages to the window and arranges them. The enumerations
// are the interface's shared ones; the view names them in its own namespace.

#include <string_view>

#include "desktop-ui/app/ui_enums.h"

namespace desktop_ui::view {

// Any mode but None recomputes the zoom every frame from the space available.
using FitMode = desktop_ui::FitMode;
using PageLayout = desktop_ui::PageLayoutKind;

// The names the control channel reports ("Width", "TwoUp", ...).
inline std::string_view fit_mode_name(FitMode mode) {
    return desktop_ui::debug_form(mode);
}
inline std::string_view page_layout_name(PageLayout layout) {
    return desktop_ui::debug_form(layout);
}

}  // namespace desktop_ui::view
