#pragma once
// One HarfBuzz shaping pass over a run of UTF-8 text, shared by the appearance rows and
// the rows shaped with a document's own font.

#include <hb.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace fonts {

struct HbGlyph {
    std::uint32_t glyph = 0;    // glyph id; 0 when the font has no glyph for the cluster
    std::uint32_t cluster = 0;  // byte offset of the cluster in the shaped text
    double x_offset = 0;        // font units
    double y_offset = 0;
    double x_advance = 0;
};

struct HbShaped {
    std::vector<HbGlyph> glyphs;                // in visual order
    std::vector<std::uint32_t> cluster_starts;  // sorted, without repeats
};

// Shapes `text` (a single-direction run) with `font` in its own units scale.
HbShaped shape_run(hb_font_t* font, std::string_view text, bool rtl);

// The bytes of the cluster that starts at `cluster`, up to the next cluster start or the
// end of `text`; empty when that range does not lie inside `text`.
std::string_view cluster_bytes(const HbShaped& shaped, std::string_view text,
                               std::uint32_t cluster);

}  // namespace fonts
