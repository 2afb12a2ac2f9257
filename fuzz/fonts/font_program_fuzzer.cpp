// Feeds arbitrary bytes as a font program to the embedding screen, the name and coverage
// readers and, when the screen accepts it, the Type0 writer: nothing may crash or hang.

#include <cstddef>
#include <cstdint>
#include <span>

#include "fonts/embed.h"
#include "fonts/opentype.h"
#include "fonts/outlines.h"
#include "fonts/user_font.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    (void)fonts::font_covers_text(bytes, "Ab\xD8\xA8");
    (void)fonts::font_family_name(bytes);
    if (auto font = fonts::OpenFont::open(bytes)) {
        for (std::uint32_t glyph = 0; glyph < 4; ++glyph)
            (void)fonts::glyph_outline(*font, glyph, 1);
    }
    if (fonts::validate_font_for_embedding(bytes)) {
        kv::cos::Document doc;
        kv::cos::Dictionary resources;
        (void)fonts::embed_font_file(doc, resources, bytes, "Fuzz");
    }
    return 0;
}
