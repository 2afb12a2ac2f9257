#include "annot/appearance/fallback_text_block.h"

#include <algorithm>

#include "annot/appearance/fallback_fonts.h"
#include "annot/appearance/text_width.h"
#include "annot/number_format.h"
#include "fonts/appearance_embed.h"
#include "fonts/shaping_appearance.h"

namespace kv::annot {

namespace {

constexpr std::string_view kBaseFont = "Helvetica";

}  // namespace

tl::expected<std::string, std::string> fallback_text_block(cos::Document& document,
                                                           std::string_view text,
                                                           const TextBlockLayout& layout,
                                                           std::string prefix,
                                                           cos::Dictionary& resources) {
    const double s = layout.font_size;
    const double wrap_width = std::max(layout.x2 - layout.x1 - 2 * layout.margin, 1.0);
    const double left = layout.x1 + layout.margin;
    const double right = layout.x2 - layout.margin;
    const double lowest = layout.y1 - s;

    std::string content = std::move(prefix);
    content += format_number(layout.x1) + ' ' + format_number(layout.y1) + ' ' +
               format_number(layout.x2 - layout.x1) + ' ' + format_number(layout.y2 - layout.y1) +
               " re W n\n";
    content += fill_colour_operator(layout.colour);

    cos::Dictionary font_map;
    double y = layout.y2 - layout.margin - 0.9 * s;
    for (std::string_view paragraph : split_appearance_lines(text)) {
        auto whole = fonts::shape_text(paragraph, kBaseFont);
        if (!whole) return tl::unexpected(whole.error());
        const bool rtl = whole->right_to_left;
        for (const std::string& line : wrap_text_lines(paragraph, s, wrap_width)) {
            // Once a line falls below the box, y stops moving and nothing more is drawn.
            if (lowest > y) break;
            auto shaped = fonts::shape_text(line, kBaseFont);
            if (!shaped) return tl::unexpected(shaped.error());
            const double width = shaped->advance * s;
            double x = left;
            if (layout.alignment == 1) {
                x = left + (wrap_width - width) / 2;
            } else if (layout.alignment == 2 || rtl) {
                x = right - width;
            }
            if (auto drawn =
                    fonts::embed_appearance_font(*shaped, document, font_map, content, x, y, s);
                !drawn) {
                return tl::unexpected(drawn.error());
            }
            y -= 1.2 * s;
        }
    }
    resources.set("Font", cos::Object::dictionary(std::move(font_map)));
    return content;
}

}  // namespace kv::annot
