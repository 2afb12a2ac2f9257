#include "fonts/text_util.h"

namespace fonts {

std::optional<std::u32string> decode_utf8(std::string_view text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        auto cp = kv::cos::utf8::next(text, i);
        if (!cp) return std::nullopt;
        out.push_back(*cp);
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size();)
        append_utf8(out, kv::cos::utf8::next(bytes, i).value_or(0xFFFD));
    return out;
}

std::optional<char32_t> single_char(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    auto cp = kv::cos::utf8::next(text, i);
    if (!cp || i != text.size()) return std::nullopt;
    return cp;
}

std::vector<std::uint16_t> utf16be_units(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint16_t> units;
    units.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const std::uint16_t low = i + 1 < bytes.size() ? bytes[i + 1] : 0;
        units.push_back(static_cast<std::uint16_t>((bytes[i] << 8) | low));
    }
    return units;
}

std::string decode_utf16_lossy(std::span<const std::uint16_t> units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            append_utf8(out, 0xFFFD);
        } else {
            append_utf8(out, u);
        }
    }
    return out;
}

std::string decode_utf16be_lossy(std::span<const std::uint8_t> bytes) {
    const auto units = utf16be_units(bytes);
    return decode_utf16_lossy(units);
}

bool is_unicode_space(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F ||
           cp == 0x205F || cp == 0x3000;
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ascii_upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string_view trim_unicode_space(std::string_view text) {
    // Leading: decode forward.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t i = start;
        auto cp = kv::cos::utf8::next(text, i);
        if (!cp || !is_unicode_space(*cp)) break;
        start = i;
    }
    std::size_t end = text.size();
    while (end > start) {
        // Step back to the start of the last code point.
        std::size_t begin = end - 1;
        while (begin > start && (static_cast<unsigned char>(text[begin]) & 0xC0) == 0x80) --begin;
        std::size_t i = begin;
        auto cp = kv::cos::utf8::next(text.substr(0, end), i);
        if (!cp || i != end || !is_unicode_space(*cp)) break;
        end = begin;
    }
    return text.substr(start, end - start);
}

}  // namespace fonts
