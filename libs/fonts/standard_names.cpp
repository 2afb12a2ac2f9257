#include "fonts/standard_names.h"

#include <string>

#include "fonts/standard_tables.h"
#include "fonts/standard_text.h"

namespace fonts {

StandardFontGuess classify_font_name(std::string_view name) {
    if (const auto plus = name.rfind('+'); plus != std::string_view::npos)
        name.remove_prefix(plus + 1);
    std::string key;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') {
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            key.push_back(c);
        }
    }
    auto has = [&key](std::string_view part) { return key.find(part) != std::string::npos; };
    const int style = (has("bold") ? 1 : 0) + (has("italic") || has("oblique") ? 2 : 0);
    auto guess = [](int number, StandardFontMatch match) {
        return StandardFontGuess{static_cast<std::uint8_t>(number), match};
    };
    if (has("symbol")) return guess(12, StandardFontMatch::Exact);
    if (has("zapf") || has("dingbat")) return guess(13, StandardFontMatch::Exact);
    if (has("courier")) return guess(8 + style, StandardFontMatch::Exact);
    if (has("mono")) return guess(8 + style, StandardFontMatch::Similar);
    if (has("times")) return guess(4 + style, StandardFontMatch::Exact);
    if (has("serif") || has("roman")) return guess(4 + style, StandardFontMatch::Similar);
    if (has("helvetica") || has("arial")) return guess(style, StandardFontMatch::Exact);
    return {};
}

double standard_text_width(std::uint8_t font, std::string_view text, double font_size) {
    const auto& widths = kStandardFontWidths[font < 14 ? font : 0];
    double sum = -0.0;
    for (char b : to_winansi_bytes(text))
        sum += static_cast<double>(widths[static_cast<std::uint8_t>(b)]);
    return sum * font_size / 1000.0;
}

}  // namespace fonts
