#pragma once
// How a tab fits its pages to the window and arranges them. Kept in their own
// header because the application state, the control channel and the settings
// all name them without needing the whole view record.

#include <cstdint>
#include <optional>
#include <string_view>

namespace desktop_ui::view {

// Any mode but None recomputes the zoom every frame from the space available.
enum class FitMode : std::uint8_t { Width = 0, Page = 1, Height = 2, None = 3 };

enum class PageLayout : std::uint8_t { Single = 0, TwoUp = 1 };

// The names the control channel reports ("Width", "TwoUp", ...).
std::string_view fit_mode_name(FitMode mode);
std::string_view page_layout_name(PageLayout layout);

}  // namespace desktop_ui::view
