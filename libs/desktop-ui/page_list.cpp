#include "desktop-ui/page_list.h"

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "desktop-ui/unicode_text.h"

namespace desktop_ui {

namespace {

PageListError not_a_page(std::string_view text) {
    return PageListError{PageListError::Kind::NotAPage, 0, 0, std::string(text)};
}

// The first `n` characters of a text (whole UTF-8 sequences).
std::string_view first_chars(std::string_view text, size_t n) {
    size_t i = 0;
    for (size_t k = 0; k < n && i < text.size(); ++k) {
        ++i;
        while (i < text.size() && (static_cast<uint8_t>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return text.substr(0, i);
}

}  // namespace

std::string PageListError::message() const {
    if (kind == Kind::PageOutOfRange)
        return fmt::format("page {} is out of range (1\xE2\x80\x93{})", page, count);
    return fmt::format("{} is not a page number or label", text);
}

tl::expected<uint32_t, PageListError> parse_page_number(uint64_t page_count,
                                                        std::string_view text) {
    std::string_view digits = trim_white_space(text);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    if (digits.empty()) return tl::make_unexpected(not_a_page(text));
    uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return tl::make_unexpected(not_a_page(text));
        const auto digit = static_cast<uint64_t>(c - '0');
        if (value > (UINT64_MAX - digit) / 10) return tl::make_unexpected(not_a_page(text));
        value = value * 10 + digit;
    }
    // Page indices are 32-bit; a count beyond that cannot name a real page.
    const uint64_t usable = std::min<uint64_t>(page_count, UINT32_MAX);
    if (value == 0 || value > usable) {
        return tl::make_unexpected(
            PageListError{PageListError::Kind::PageOutOfRange, value, page_count, {}});
    }
    return static_cast<uint32_t>(value - 1);
}

tl::expected<std::vector<uint32_t>, PageListError> parse_page_list(std::string_view text,
                                                                   uint64_t page_count) {
    if (text.size() > kPageListMaxBytes)
        return tl::make_unexpected(not_a_page(first_chars(text, kPageListQuotedChars)));
    if (trim_white_space(text).empty()) return std::vector<uint32_t>{};

    std::set<uint32_t> pages;
    uint64_t budget = kPageListPageBudget;
    size_t start = 0;
    while (true) {
        const size_t end = text.find_first_of(",;", start);
        const auto part = trim_white_space(text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (part.empty()) return tl::make_unexpected(not_a_page(part));

        uint32_t first = 0;
        uint32_t last = 0;
        if (const size_t dash = part.find('-'); dash != std::string_view::npos) {
            const auto a = parse_page_number(page_count, part.substr(0, dash));
            if (!a) return tl::make_unexpected(a.error());
            const auto b = parse_page_number(page_count, part.substr(dash + 1));
            if (!b) return tl::make_unexpected(b.error());
            first = std::min(*a, *b);
            last = std::max(*a, *b);
        } else {
            const auto page = parse_page_number(page_count, part);
            if (!page) return tl::make_unexpected(page.error());
            first = last = *page;
        }
        const uint64_t span = static_cast<uint64_t>(last) - first + 1;
        if (span > budget) return tl::make_unexpected(not_a_page(part));
        budget -= span;
        for (uint64_t p = first; p <= last; ++p) pages.insert(static_cast<uint32_t>(p));

        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return std::vector<uint32_t>(pages.begin(), pages.end());
}

std::string format_page_list(const std::set<uint32_t>& pages) {
    std::string out;
    auto it = pages.begin();
    while (it != pages.end()) {
        const uint64_t first = *it;
        uint64_t last = first;
        auto next = std::next(it);
        while (next != pages.end() && *next == last + 1) {
            last = *next;
            ++next;
        }
        if (!out.empty()) out += ", ";
        if (first == last) {
            out += std::to_string(first + 1);
        } else {
            out += std::to_string(first + 1) + "-" + std::to_string(last + 1);
        }
        it = next;
    }
    return out;
}

}  // namespace desktop_ui
