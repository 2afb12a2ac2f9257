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
    auto fits = [&](const std::string& line) { return text_width(line, font_size) <= max_width; };
    std::vector<std::string> lines;
    for (std::string_view paragraph : split_appearance_lines(text)) {
        std::string current;
        std::size_t word_start = 0;
        while (true) {
            const std::size_t space = paragraph.find(' ', word_start);
            const std::string_view word = paragraph.substr(
                word_start,
                space == std::string_view::npos ? std::string_view::npos : space - word_start);
            std::string candidate =
                current.empty() ? std::string(word) : current + " " + std::string(word);
            if (fits(candidate)) {
                current = std::move(candidate);
            } else {
                if (!current.empty()) {
                    lines.push_back(std::move(current));
                    current.clear();
                }
                // The word alone is too wide: cut it where the line fills.
                if (fits(std::string(word))) {
                    current = std::string(word);
                } else {
                    for (char32_t c : fonts::utf8_chars(word)) {
                        std::string ch;
                        fonts::append_utf8(ch, c);
                        if (!current.empty() && !fits(current + ch)) {
                            lines.push_back(std::move(current));
                            current.clear();
                        }
                        current += ch;
                    }
                }
            }
            if (space == std::string_view::npos) break;
            word_start = space + 1;
        }
        lines.push_back(std::move(current));
    }
    return lines;
}

}  // namespace kv::annot
