#include "cli/page_numbers.h"

#include <fmt/format.h>

#include <filesystem>

#include "cli/commands.h"
#include "cli/options.h"

namespace cli {
namespace {

// Decodes one UTF-8 character at `i`; an invalid byte reads as itself so it
// is never taken for white space.
char32_t char_at(std::string_view text, std::size_t i, std::size_t& length) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t n = c < 0x80             ? 1
                    : (c & 0xE0) == 0xC0 ? 2
                    : (c & 0xF0) == 0xE0 ? 3
                    : (c & 0xF8) == 0xF0 ? 4
                                         : 0;
    if (n == 0 || i + n > text.size()) {
        length = 1;
        return 0xFFFD;
    }
    char32_t cp = n == 1 ? c : (c & (0x7F >> n));
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            length = 1;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    length = n;
    return cp;
}

bool is_unicode_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

std::string_view trim_unicode_space(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t n = 1;
        if (!is_unicode_space(char_at(text, start, n))) break;
        start += n;
    }
    std::size_t end = start;
    std::size_t content_end = start;
    while (end < text.size()) {
        std::size_t n = 1;
        const bool space = is_unicode_space(char_at(text, end, n));
        end += n;
        if (!space) content_end = end;
    }
    return text.substr(start, content_end - start);
}

}  // namespace

std::string quote_text(std::string_view text) {
    std::string out = "\"";
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (ch) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    out += fmt::format("\\u{{{:x}}}", c);
                else
                    out.push_back(ch);
        }
    }
    return out + "\"";
}

tl::expected<std::vector<std::uint64_t>, std::string> parse_page_numbers(std::string_view text) {
    std::vector<std::uint64_t> pages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece = text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const auto number = parse_unsigned(trim_unicode_space(piece));
        if (!number || *number == 0)
            return tl::unexpected("bad page number " + quote_text(to_valid_utf8(piece)));
        pages.push_back(*number - 1);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return pages;
}

std::string path_stem(std::string_view path) {
    const std::filesystem::path p{std::string(path)};
    const std::string name = p.filename().string();
    if (name.empty() || name == "." || name == "..") return to_valid_utf8(path);
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return to_valid_utf8(name);
    return to_valid_utf8(name.substr(0, dot));
}

}  // namespace cli
