#pragma once
// The translation catalogues compiled into the program, one UTF-8 text per
// interface language (the files under libs/desktop-ui/i18n).

#include <string_view>

namespace desktop_ui {

// The catalogue text of a locale code; empty for English and unknown codes.
std::string_view embedded_catalogue(std::string_view code);

}  // namespace desktop_ui
