#pragma once
// Shaping a row of edited text with a document's own font program.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace fonts {

struct RowGlyph {
    std::string text;         // the cluster's text on its first glyph in the run, else empty
    double x = 0;             // em
    double y = 0;             // em
    std::uint32_t glyph = 0;  // never 0
};

struct ShapedRow {
    std::vector<RowGlyph> glyphs;  // visual runs left to right
    double advance = 0;            // em
};

// An edited row longer than this is not one row of a page's text.
inline constexpr std::size_t kMaxEditedRowBytes = 262144;

tl::expected<ShapedRow, std::string> shape_row(std::span<const std::uint8_t> font_program,
                                               std::string_view text);
// Whether the text needs bidirectional handling or contextual shaping.
bool needs_complex_shaping(std::string_view text);

}  // namespace fonts
