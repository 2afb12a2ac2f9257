#include <mupdf/fitz.h>

#include "fonts/loaded_font.h"
#include "fonts/text_util.h"

namespace fonts {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<char32_t> hex_number(std::string_view digits) {
    char32_t v = 0;
    for (char c : digits) {
        const int d = hex_value(c);
        if (d < 0) return std::nullopt;
        v = v * 16 + static_cast<char32_t>(d);
    }
    return v;
}

bool append_component(std::string& out, std::string_view component) {
    if (component.empty()) return false;
    // Names longer than any list entry cannot be in it.
    constexpr std::size_t kMaxListedName = 64;
    if (component.size() <= kMaxListedName) {
        const std::string name(component);
        if (const int cp = fz_unicode_from_glyph_name_strict(name.c_str()); cp > 0) {
            append_utf8(out, static_cast<char32_t>(cp));
            return true;
        }
    }
    if (component.size() > 3 && component.substr(0, 3) == "uni" &&
        (component.size() - 3) % 4 == 0) {
        std::string text;
        for (std::size_t i = 3; i < component.size(); i += 4) {
            auto cp = hex_number(component.substr(i, 4));
            if (!cp || !is_scalar_value(*cp)) return false;
            append_utf8(text, *cp);
        }
        out += text;
        return true;
    }
    if (component.size() >= 5 && component.size() <= 7 && component[0] == 'u') {
        auto cp = hex_number(component.substr(1));
        if (!cp || !is_scalar_value(*cp)) return false;
        append_utf8(out, *cp);
        return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> glyph_name_to_unicode(std::string_view name) {
    if (const auto dot = name.find('.'); dot != std::string_view::npos) name = name.substr(0, dot);
    if (name.empty()) return std::nullopt;
    std::string out;
    for (;;) {
        const auto underscore = name.find('_');
        if (!append_component(out, name.substr(0, underscore))) return std::nullopt;
        if (underscore == std::string_view::npos) break;
        name = name.substr(underscore + 1);
    }
    return out;
}

}  // namespace fonts
