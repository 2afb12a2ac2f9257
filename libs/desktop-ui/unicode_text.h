#pragma once
// Small scans over UTF-8 text shared by the label, page-list and right-to-left helpers.

#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace desktop_ui {

// The text without Unicode White_Space at either end.
std::string_view trim_white_space(std::string_view text);

// Whether some code point of the text satisfies `pred`; ill-formed sequences are passed over.
template <typename Pred>
bool any_code_point(std::string_view text, Pred pred) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && pred(c)) return true;
    }
    return false;
}

}  // namespace desktop_ui
