#include "ui-imgui/look/utf8_spans.h"

#include <unicode/utf8.h>

#include <cstdint>

namespace ui_imgui::look {

std::vector<CodePointSpan> code_point_spans(std::string_view text) {
    std::vector<CodePointSpan> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const auto n = static_cast<int32_t>(text.size());
    int32_t i = 0;
    while (i < n) {
        const int32_t start = i;
        UChar32 c = 0;
        U8_NEXT(s, i, n, c);
        if (c < 0) c = 0xFFFD;
        out.push_back(
            {static_cast<char32_t>(c), static_cast<size_t>(start), static_cast<size_t>(i)});
    }
    return out;
}

}  // namespace ui_imgui::look
