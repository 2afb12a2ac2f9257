#pragma once
// Opening a web link in the desktop's default browser.

#include <string>
#include <string_view>

namespace desktop_ui {

// The help links; values of the deployment.
inline constexpr std::string_view kMakerWebsite = "https://www.kelvora.example/";
inline constexpr std::string_view kProductPage = "https://www.kelvora.example/pdf/";

// Hands an http(s) link to xdg-open without waiting for it; anything else is
// refused. False when it could not be handed on.
bool open_link(std::string_view url);

}  // namespace desktop_ui
