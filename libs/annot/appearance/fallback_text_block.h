#pragma once
// A block of comment text laid out in a box and drawn with shaped, embedded faces of the
// font catalogue: paragraphs at every line break, lines wrapped to the box, each line
// shaped and its glyphs written by the fonts library, which embeds the faces it uses.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "annot/appearance/form.h"
#include "cos/document.h"
#include "cos/object.h"

namespace kv::annot {

struct TextBlockLayout {
    // The area of the text, used for the clip and the layout.
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
    double margin = 0;     // left free on every side
    double font_size = 0;  // points
    // 1 centres, 2 sets against the right edge; anything else is left (right for a
    // right-to-left paragraph).
    std::int64_t alignment = 0;
    Rgb colour;
};

// `prefix` (what is already drawn) followed by the clip, the colour and the lines. On
// success `resources` holds /Font with the faces used; on failure the fonts library's
// message is returned and nothing that earlier lines did is undone.
tl::expected<std::string, std::string> fallback_text_block(cos::Document& document,
                                                           std::string_view text,
                                                           const TextBlockLayout& layout,
                                                           std::string prefix,
                                                           cos::Dictionary& resources);

}  // namespace kv::annot
