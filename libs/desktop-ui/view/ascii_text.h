#pragma once
// ASCII-only text checks shared by the view's typed options and page labels.

#include <algorithm>
#include <string_view>

namespace desktop_ui::view {

// The text without ASCII blanks (space, tab, line feed, carriage return, form
// feed, vertical tab) at either end.
inline std::string_view trim_ascii(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\n\r\f\v");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\n\r\f\v");
    return text.substr(first, last - first + 1);
}

// Whether the texts are equal with ASCII letters compared without case.
inline bool ascii_iequal(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return fold(x) == fold(y); });
}

}  // namespace desktop_ui::view
