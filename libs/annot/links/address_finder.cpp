#include "annot/links/address_finder.h"

#include <unicode/uchar.h>

#include "fonts/text_util.h"

namespace kv::annot {

namespace {

bool ascii_alnum(char32_t c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool alphanumeric(char32_t c) {
    const auto cp = static_cast<UChar32>(c);
    if (u_hasBinaryProperty(cp, UCHAR_ALPHABETIC)) return true;
    const auto category = u_charType(cp);
    return category == U_DECIMAL_DIGIT_NUMBER || category == U_LETTER_NUMBER ||
           category == U_OTHER_NUMBER;
}

bool white_space(char32_t c) {
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
}

bool web_delimiter(char32_t c) {
    return std::u32string_view(U"<>\"'()[]{}").find(c) != std::u32string_view::npos;
}

bool trailing_punctuation(char32_t c) {
    return std::u32string_view(U".,;:!?").find(c) != std::u32string_view::npos;
}

bool local_extra(char32_t c) {
    return std::u32string_view(U"._+%-").find(c) != std::u32string_view::npos;
}

char32_t fold(char32_t c) {
    return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c;
}

bool starts_with_folded(std::u32string_view text, std::size_t i, std::u32string_view prefix) {
    if (text.size() - i < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        if (fold(text[i + k]) != prefix[k]) return false;
    }
    return true;
}

std::string utf8_of(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) fonts::append_utf8(out, c);
    return out;
}

// The web address starting at i, or none.
std::optional<FoundAddress> web_address_at(std::u32string_view text, std::size_t i) {
    const bool www = starts_with_folded(text, i, U"www.");
    if (!www && !starts_with_folded(text, i, U"http://") &&
        !starts_with_folded(text, i, U"https://")) {
        return std::nullopt;
    }
    std::size_t end = i;
    while (end < text.size() && !white_space(text[end]) && !web_delimiter(text[end])) ++end;
    while (end > i && trailing_punctuation(text[end - 1])) --end;
    const std::u32string_view candidate = text.substr(i, end - i);
    std::string address = utf8_of(candidate);
    if (address.size() <= 6 || candidate.find(U'.') == std::u32string_view::npos)
        return std::nullopt;
    if (www) address = "http://" + address;
    return FoundAddress{i, end, std::move(address)};
}

bool valid_label(std::u32string_view label) {
    if (label.empty() || label.size() > kMaxEmailLabel) return false;
    return ascii_alnum(label.front()) && ascii_alnum(label.back());
}

// The e-mail address starting at i, or none.
std::optional<FoundAddress> email_at(std::u32string_view text, std::size_t i) {
    const std::size_t n = text.size();
    if (i > 0) {
        const char32_t before = text[i - 1];
        if (ascii_alnum(before) || local_extra(before) || before == U'@') return std::nullopt;
    }
    std::size_t j = i;
    while (j < n && (ascii_alnum(text[j]) || local_extra(text[j]))) {
        if (j - i == kMaxEmailLocalPart) return std::nullopt;
        ++j;
    }
    const std::u32string_view local = text.substr(i, j - i);
    if (local.empty() || local.front() == U'.' || local.back() == U'.' ||
        local.find(U"..") != std::u32string_view::npos || j >= n || text[j] != U'@') {
        return std::nullopt;
    }
    std::size_t k = j + 1;
    while (k < n && (ascii_alnum(text[k]) || text[k] == U'-' || text[k] == U'.')) {
        if (k - (j + 1) == kMaxEmailDomain) return std::nullopt;
        ++k;
    }
    std::size_t e = k;
    while (e > j + 1 && text[e - 1] == U'.') --e;
    if (e < n && (ascii_alnum(text[e]) || text[e] == U'@' || text[e] == U'_')) return std::nullopt;
    const std::u32string_view domain = text.substr(j + 1, e - (j + 1));
    if (domain.empty()) return std::nullopt;
    std::size_t labels = 0;
    std::u32string_view last;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = domain.find(U'.', start);
        const std::u32string_view label =
            domain.substr(start, dot == domain.npos ? domain.npos : dot - start);
        if (!valid_label(label)) return std::nullopt;
        ++labels;
        last = label;
        if (dot == domain.npos) break;
        start = dot + 1;
    }
    if (labels < 2 || last.size() < 2) return std::nullopt;
    return FoundAddress{i, e, "mailto:" + utf8_of(text.substr(i, e - i))};
}

}  // namespace

std::vector<FoundAddress> find_web_addresses(std::u32string_view text) {
    std::vector<FoundAddress> found;
    std::size_t i = 0;
    while (i < text.size()) {
        if (i > 0 && alphanumeric(text[i - 1])) {
            ++i;
            continue;
        }
        auto address = web_address_at(text, i);
        if (!address) address = email_at(text, i);
        if (!address) {
            ++i;
            continue;
        }
        i = address->end;
        found.push_back(std::move(*address));
    }
    return found;
}

}  // namespace kv::annot
