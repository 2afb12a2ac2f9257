#include "annot/appearance/fallback_fonts.h"

#include "annot/appearance/text_width.h"
#include "cos/utf8.h"
#include "fonts/fallback_faces.h"
#include "fonts/shaping_appearance.h"
#include "fonts/standard_text.h"

namespace kv::annot {

namespace {

bool is_line_control(char32_t c) {
    return c == U'\t' || c == U'\n' || c == U'\r';
}

}  // namespace

std::vector<std::string_view> split_appearance_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            lines.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    lines.push_back(text.substr(start));
    return lines;
}

bool needs_fallback_font(std::string_view text) {
    // Most texts are plain Western text: find that out without allocating. An invalid
    // sequence reads as U+FFFD, which WinAnsiEncoding lacks.
    bool outside = false;
    for (std::size_t i = 0; i < text.size() && !outside;) {
        const auto c = cos::utf8::next(text, i);
        outside = !c || !(is_line_control(*c) || fonts::winansi_code(*c));
    }
    if (!outside) return false;
    for (std::string_view line : split_appearance_lines(text)) {
        if (fonts::needs_embedded_font(line)) return true;
    }
    return false;
}

std::optional<char32_t> first_char_without_face(std::string_view text) {
    if (!needs_fallback_font(text)) return fonts::first_non_winansi_char(text);
    for (std::string_view line : split_appearance_lines(text)) {
        if (line.empty()) continue;
        auto shaped = fonts::shape_text(line, "Helvetica");
        if (!shaped) {
            if (auto c = fonts::first_non_winansi_char(line)) return c;
            continue;
        }
        if (shaped->undrawn) return shaped->undrawn;
    }
    return std::nullopt;
}

bool free_text_needs_fallback(const cos::Dictionary& annotation) {
    const cos::Object* subtype = annotation.get("Subtype");
    if (!subtype || !subtype->is_name("FreeText")) return false;
    const cos::Object* contents = annotation.get("Contents");
    if (!contents || !contents->is_string()) return false;
    return needs_fallback_font(cos::decode_text_string(*contents->as_string()));
}

std::vector<std::string> wrap_for_appearance(std::string_view text, double font_size,
                                             double max_width) {
    if (needs_fallback_font(text)) return wrap_text_lines(text, font_size, max_width);
    return fonts::wrap_text_to_width(text, font_size, max_width);
}

}  // namespace kv::annot
