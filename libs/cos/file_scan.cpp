#include "cos/file_scan.h"

#include <algorithm>
#include <cstring>

namespace kv::cos::scan {

std::optional<std::size_t> find(std::span<const std::uint8_t> bytes, std::string_view needle,
                                std::size_t from, std::size_t to) {
    to = std::min(to, bytes.size());
    if (needle.empty() || from >= to || to - from < needle.size()) return std::nullopt;
    const auto* begin = bytes.data() + from;
    const auto* end = bytes.data() + to;
    const auto* hit =
        std::search(begin, end, needle.begin(), needle.end(),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
    if (hit == end) return std::nullopt;
    return static_cast<std::size_t>(hit - bytes.data());
}

std::optional<std::size_t> rfind(std::span<const std::uint8_t> bytes, std::string_view needle,
                                 std::size_t from) {
    if (needle.empty() || from >= bytes.size() || bytes.size() - from < needle.size()) {
        return std::nullopt;
    }
    for (std::size_t pos = bytes.size() - needle.size() + 1; pos-- > from;) {
        if (std::memcmp(bytes.data() + pos, needle.data(), needle.size()) == 0) return pos;
    }
    return std::nullopt;
}

std::size_t skip_whitespace(std::span<const std::uint8_t> bytes, std::size_t pos) {
    while (pos < bytes.size()) {
        const std::uint8_t b = bytes[pos];
        if (is_whitespace(b)) {
            ++pos;
        } else if (b == '%') {
            while (pos < bytes.size() && bytes[pos] != '\r' && bytes[pos] != '\n') ++pos;
        } else {
            break;
        }
    }
    return pos;
}

namespace {

bool is_regular(std::uint8_t b) {
    return !is_whitespace(b) && !is_delimiter(b);
}

// The regular-character run at `pos`; its end.
std::size_t token_end(std::span<const std::uint8_t> bytes, std::size_t pos) {
    while (pos < bytes.size() && is_regular(bytes[pos])) ++pos;
    return pos;
}

bool all_digits(std::span<const std::uint8_t> bytes, std::size_t from, std::size_t to) {
    if (from >= to) return false;
    for (std::size_t i = from; i < to; ++i) {
        if (!is_digit(bytes[i])) return false;
    }
    return true;
}

// The decimal value of a digit run, or none when it exceeds `max`.
std::optional<std::uint64_t> decimal(std::span<const std::uint8_t> bytes, std::size_t from,
                                     std::size_t to, std::uint64_t max) {
    std::uint64_t value = 0;
    for (std::size_t i = from; i < to; ++i) {
        value = value * 10 + (bytes[i] - '0');
        if (value > max) return std::nullopt;
    }
    return value;
}

// After the first token of a header: "G obj" must follow. Gives the position
// after "obj" and the generation's digit range.
std::optional<std::size_t> match_header_tail(std::span<const std::uint8_t> bytes,
                                             std::size_t after_number, std::size_t& gen_begin,
                                             std::size_t& gen_end, bool allow_plus) {
    std::size_t pos = skip_whitespace(bytes, after_number);
    if (allow_plus) {
        while (pos < bytes.size() && bytes[pos] == '+') ++pos;
    }
    gen_begin = pos;
    gen_end = token_end(bytes, pos);
    if (!all_digits(bytes, gen_begin, gen_end)) return std::nullopt;
    pos = skip_whitespace(bytes, gen_end);
    if (bytes.size() - pos < 3 || std::memcmp(bytes.data() + pos, "obj", 3) != 0) {
        return std::nullopt;
    }
    pos += 3;
    if (pos < bytes.size() && is_regular(bytes[pos])) return std::nullopt;
    return pos;
}

}  // namespace

std::vector<FoundHeader> find_object_headers(std::span<const std::uint8_t> bytes) {
    std::vector<FoundHeader> found;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const bool boundary = pos == 0 || is_whitespace(bytes[pos - 1]) || bytes[pos - 1] == '>';
        if (!boundary || !is_digit(bytes[pos])) {
            ++pos;
            continue;
        }
        const std::size_t number_end = token_end(bytes, pos);
        std::size_t gen_begin = 0;
        std::size_t gen_end = 0;
        std::optional<std::size_t> after;
        if (all_digits(bytes, pos, number_end)) {
            after = match_header_tail(bytes, number_end, gen_begin, gen_end, false);
        }
        if (!after) {
            ++pos;
            continue;
        }
        if (auto number = decimal(bytes, pos, number_end, UINT32_MAX)) {
            const auto generation = decimal(bytes, gen_begin, gen_end, UINT16_MAX).value_or(0);
            found.push_back(
                {static_cast<std::uint32_t>(*number), static_cast<std::uint16_t>(generation), pos});
        }
        pos = *after;
    }
    return found;
}

std::vector<std::pair<std::uint32_t, std::uint64_t>> index_object_headers(
    std::span<const std::uint8_t> bytes) {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> index;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (!is_digit(bytes[pos]) || (pos != 0 && !is_whitespace(bytes[pos - 1]))) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < bytes.size() && is_digit(bytes[end])) ++end;
        // The search pattern is the number in canonical decimal followed by one
        // space, so "012 " or "12\n" never match it.
        const bool canonical = bytes[pos] != '0' || end - pos == 1;
        if (canonical && end < bytes.size() && bytes[end] == ' ') {
            std::size_t gen_begin = 0;
            std::size_t gen_end = 0;
            auto number = decimal(bytes, pos, end, UINT32_MAX);
            if (number && match_header_tail(bytes, end, gen_begin, gen_end, true)) {
                index.emplace_back(static_cast<std::uint32_t>(*number), pos);
            }
        }
        pos = end;
    }
    std::stable_sort(index.begin(), index.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return index;
}

}  // namespace kv::cos::scan
