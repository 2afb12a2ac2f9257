#include "annot/appearance/text_width.h"

#include "annot/appearance/fallback_fonts.h"
#include "fonts/shaping_appearance.h"
#include "fonts/standard_text.h"
#include "fonts/text_util.h"

namespace kv::annot {

double text_width(std::string_view text, double font_size) {
    if (needs_fallback_font(text)) {
        if (auto shaped = fonts::shape_text(text, "Helvetica")) return font_size * shaped->advance;
    }
    return fonts::helvetica_text_width(text, font_size);
}

std::vector<std::string> wrap_text_lines(std::string_view text, double font_size,
                                         double max_width) {
    const std::vector<std::string_view> paragraphs = split_appearance_lines(text);
    return fonts::wrap_words(paragraphs, [&](const std::string& line) {
        return text_width(line, font_size) <= max_width;
    });
}

}  // namespace kv::annot
