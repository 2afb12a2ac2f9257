#include "cos/utf8.h"

namespace kv::cos::utf8 {

void append(std::string& out, char32_t cp) {
    if (!is_scalar_value(cp)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<char32_t> next(std::string_view s, std::size_t& i, Resync resync) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int len = 0;
    char32_t min = 0;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, min = 0x80, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, min = 0x800, cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        ++i;
        return std::nullopt;
    }
    std::size_t j = i + 1;
    auto invalid = [&]() -> std::optional<char32_t> {
        i = resync == Resync::OneByte ? i + 1 : j;
        return std::nullopt;
    };
    for (int k = 1; k < len; ++k, ++j) {
        if (j >= s.size()) return invalid();
        const auto b = static_cast<unsigned char>(s[j]);
        if ((b & 0xC0) != 0x80) return invalid();
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || !is_scalar_value(cp)) return invalid();
    i = j;
    return cp;
}

bool is_white_space(char32_t cp) {
    switch (cp) {
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000:
            return true;
        default:
            return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || (cp >= 0x2000 && cp <= 0x200A);
    }
}

std::string trim_white_space(std::string_view text) {
    std::size_t begin = text.size();
    std::size_t end = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const auto cp = next(text, i);
        if (cp && is_white_space(*cp)) continue;
        if (begin == text.size()) begin = at;
        end = i;
    }
    if (begin >= end) return {};
    return std::string(text.substr(begin, end - begin));
}

bool is_valid(std::span<const std::uint8_t> bytes) {
    const std::string_view s = as_chars(bytes);
    for (std::size_t i = 0; i < s.size();) {
        if (!next(s, i, Resync::InvalidPrefix)) return false;
    }
    return true;
}

std::string lossy(std::span<const std::uint8_t> bytes) {
    const std::string_view s = as_chars(bytes);
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();)
        append(out, next(s, i, Resync::InvalidPrefix).value_or(kReplacement));
    return out;
}

std::string unify_line_breaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out.push_back('\n');
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace kv::cos::utf8
