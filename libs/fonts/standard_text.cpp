#include "fonts/standard_text.h"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <algorithm>

#include "fonts/standard_tables.h"
#include "fonts/text_util.h"

namespace fonts {

namespace {

constexpr std::uint8_t kHelvetica = 0;

double helvetica_width_of_byte(std::uint8_t code) {
    return static_cast<double>(kStandardFontWidths[kHelvetica][code]);
}

bool is_half_width(char32_t c) {
    return (c >= 0xFF61 && c <= 0xFFDC) || (c >= 0xFFE8 && c <= 0xFFEE);
}

bool is_wide(char32_t c) {
    struct Range {
        char32_t lo, hi;
    };
    static constexpr Range kWide[] = {
        {0x1100, 0x115F}, {0x2E80, 0x303E}, {0x3041, 0x4DBF}, {0x4E00, 0xA4CF}, {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
    };
    return std::any_of(std::begin(kWide), std::end(kWide),
                       [c](const Range& r) { return c >= r.lo && c <= r.hi; });
}

std::uint8_t winansi_byte(char32_t c) {
    if (c == U'\t') return 0x20;
    return winansi_code(c).value_or(static_cast<std::uint8_t>('?'));
}

void append_escaped(std::string& out, char32_t c) {
    switch (c) {
        case 0:
            out += "\\0";
            return;
        case U'\t':
            out += "\\t";
            return;
        case U'\n':
            out += "\\n";
            return;
        case U'\r':
            out += "\\r";
            return;
        case U'"':
            out += "\\\"";
            return;
        case U'\'':
            out += "\\'";
            return;
        case U'\\':
            out += "\\\\";
            return;
        default:
            break;
    }
    const auto cp = static_cast<UChar32>(c);
    if (!u_isprint(cp) || u_hasBinaryProperty(cp, UCHAR_GRAPHEME_EXTEND)) {
        out += fmt::format("\\u{{{:x}}}", static_cast<std::uint32_t>(c));
        return;
    }
    append_utf8(out, c);
}

}  // namespace

std::u32string utf8_chars(std::string_view text) {
    return decode_utf8(utf8_lossy(text)).value_or(std::u32string());
}

std::optional<std::uint8_t> winansi_code(char32_t ch) {
    if ((ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA0 && ch <= 0xFF))
        return static_cast<std::uint8_t>(ch);
    for (unsigned code = 0x80; code <= 0x9F; ++code) {
        if (kWinAnsiToUnicode[code] != 0 && kWinAnsiToUnicode[code] == ch)
            return static_cast<std::uint8_t>(code);
    }
    return std::nullopt;
}

std::string to_winansi_bytes(std::string_view text) {
    const auto chars = utf8_chars(text);
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) out.push_back(static_cast<char>(winansi_byte(c)));
    return out;
}

std::optional<char32_t> first_non_winansi_char(std::string_view text) {
    for (char32_t c : utf8_chars(text)) {
        if (c == U'\t' || c == U'\n' || c == U'\r') continue;
        if (!winansi_code(c)) return c;
    }
    return std::nullopt;
}

std::string literal_string(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + 2);
    out.push_back('(');
    for (char b : bytes) {
        switch (b) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '(':
            case ')':
            case '\\':
                out.push_back('\\');
                out.push_back(b);
                break;
            default:
                out.push_back(b);
        }
    }
    out.push_back(')');
    return out;
}

double helvetica_text_width(std::string_view text, double font_size) {
    double sum = 0;
    for (char b : to_winansi_bytes(text))
        sum += helvetica_width_of_byte(static_cast<std::uint8_t>(b));
    return font_size * sum / 1000.0;
}

double measure_text_width(std::string_view text, double font_size) {
    double sum = 0;
    for (char32_t c : utf8_chars(text)) {
        if (is_half_width(c)) {
            sum += 0.5 * font_size;
        } else if (is_wide(c)) {
            sum += font_size;
        } else {
            sum += helvetica_width_of_byte(winansi_byte(c)) * font_size / 1000.0;
        }
    }
    return sum;
}

std::vector<std::string> wrap_words(std::span<const std::string_view> pieces,
                                    const std::function<bool(const std::string&)>& fits) {
    std::vector<std::string> lines;
    for (std::string_view piece : pieces) {
        std::string current;
        std::size_t word_start = 0;
        while (true) {
            const std::size_t space = piece.find(' ', word_start);
            const std::string_view word =
                piece.substr(word_start, space == std::string_view::npos ? std::string_view::npos
                                                                         : space - word_start);
            std::string candidate =
                current.empty() ? std::string(word) : current + " " + std::string(word);
            if (fits(candidate)) {
                current = std::move(candidate);
            } else {
                if (!current.empty()) {
                    lines.push_back(std::move(current));
                    current.clear();
                }
                // A word too wide for a line of its own is cut where the line fills.
                for (char32_t c : utf8_chars(word)) {
                    std::string ch;
                    append_utf8(ch, c);
                    if (!current.empty() && !fits(current + ch)) {
                        lines.push_back(std::move(current));
                        current.clear();
                    }
                    current += ch;
                }
            }
            if (space == std::string_view::npos) break;
            word_start = space + 1;
        }
        lines.push_back(std::move(current));
    }
    return lines;
}

std::vector<std::string> wrap_text_to_width(std::string_view text, double font_size,
                                            double max_width) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' || text[i] == '\r') {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.push_back(text.substr(start));
    return wrap_words(pieces, [&](const std::string& line) {
        return helvetica_text_width(line, font_size) <= max_width;
    });
}

std::optional<char32_t> undrawn_char(const cos::Dictionary& dict) {
    const cos::Object* value = dict.get(kUndrawnKey);
    if (!value || !value->is_string()) return std::nullopt;
    const auto text = utf8_chars(cos::decode_text_string(*value->as_string()));
    if (text.empty()) return std::nullopt;
    return text.front();
}

void set_undrawn_char(cos::Dictionary& dict, std::optional<char32_t> ch) {
    if (!ch) {
        dict.remove(kUndrawnKey);
        return;
    }
    std::string text;
    append_utf8(text, *ch);
    dict.set(kUndrawnKey, cos::Object::string(cos::encode_text_string(text)));
}

std::string undrawable_standard_char_message(std::string_view place, char32_t ch) {
    std::string escaped;
    append_escaped(escaped, ch);
    return fmt::format(
        "the standard fonts can't draw \"{}\" (U+{:04X}) in {}; only Western European characters "
        "can be written "
        "there for now",
        escaped, static_cast<std::uint32_t>(ch), place);
}

std::optional<UnicodeCmapKind> unicode_cmap_kind(std::string_view name) {
    if (!decode_utf8(name) || name.size() <= 2 || !name.starts_with("Uni") ||
        !name.ends_with("-H")) {
        return std::nullopt;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t dash = name.find('-', start);
        const std::string_view piece =
            name.substr(start, dash == std::string_view::npos ? dash : dash - start);
        if (piece == "UCS2") return UnicodeCmapKind::Ucs2;
        if (piece == "UTF16") return UnicodeCmapKind::Utf16;
        if (piece == "UTF8") return UnicodeCmapKind::Utf8;
        if (piece == "UTF32") return UnicodeCmapKind::Utf32;
        if (dash == std::string_view::npos) return std::nullopt;
        start = dash + 1;
    }
}

std::string encode_for_unicode_cmap(UnicodeCmapKind kind, std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put16 = [&out](std::uint32_t u) {
        out.push_back(static_cast<char>((u >> 8) & 0xFF));
        out.push_back(static_cast<char>(u & 0xFF));
    };
    for (char32_t c : utf8_chars(text)) {
        if (c == U'\t') c = U' ';
        switch (kind) {
            case UnicodeCmapKind::Ucs2:
                put16(c <= 0xFFFF ? c : 0x003F);
                break;
            case UnicodeCmapKind::Utf16:
                if (c <= 0xFFFF) {
                    put16(c);
                } else {
                    put16(0xD800 + ((c - 0x10000) >> 10));
                    put16(0xDC00 + ((c - 0x10000) & 0x3FF));
                }
                break;
            case UnicodeCmapKind::Utf8:
                append_utf8(out, c);
                break;
            case UnicodeCmapKind::Utf32:
                put16(c >> 16);
                put16(c & 0xFFFF);
                break;
        }
    }
    return out;
}

std::optional<std::uint16_t> standard_char_width(std::uint8_t font, char32_t ch) {
    if (font >= 14) return std::nullopt;
    const auto table = kStandardCharWidths[font];
    auto it = std::lower_bound(table.begin(), table.end(), ch,
                               [](const CharWidth& e, char32_t c) { return e.ch < c; });
    if (it == table.end() || it->ch != ch) return std::nullopt;
    return it->width;
}

}  // namespace fonts
