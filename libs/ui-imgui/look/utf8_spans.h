#pragma once
// The code points of a UTF-8 text with the bytes each one takes, for the label
// fitting and the glyph shaping.

#include <cstddef>
#include <string_view>
#include <vector>

namespace ui_imgui::look {

struct CodePointSpan {
    char32_t c;
    size_t start;  // byte offsets in the text
    size_t end;
};

// An ill-formed sequence reads as one U+FFFD.
std::vector<CodePointSpan> code_point_spans(std::string_view text);

}  // namespace ui_imgui::look
