#pragma once
// Log targets of the interface-text and portable-mode code.

#include <string_view>

namespace desktop_ui {

inline constexpr std::string_view kLogPortable = "orvane_desktop_ui::portable";
inline constexpr std::string_view kLogI18n = "orvane_desktop_ui::i18n";

}  // namespace desktop_ui
