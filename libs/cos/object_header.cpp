#include "cos/object_header.h"

#include <limits>

#include "cos/file_scan.h"

namespace kv::cos {

namespace {

// An unsigned decimal token with an optional '+', fitting in 64 bits.
std::optional<std::uint64_t> read_unsigned(std::span<const std::uint8_t> bytes, std::size_t& pos) {
    std::size_t end = pos;
    while (end < bytes.size() && !scan::is_whitespace(bytes[end]) &&
           !scan::is_delimiter(bytes[end]))
        ++end;
    std::size_t k = pos;
    if (k < end && bytes[k] == '+') ++k;
    if (k == end) return std::nullopt;
    std::uint64_t value = 0;
    for (; k < end; ++k) {
        if (!scan::is_digit(bytes[k])) return std::nullopt;
        const std::uint64_t digit = bytes[k] - '0';
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    pos = end;
    return value;
}

}  // namespace

std::optional<std::uint32_t> read_object_header_number(std::span<const std::uint8_t> bytes,
                                                       std::uint64_t offset) {
    if (offset >= bytes.size()) return std::nullopt;
    std::size_t pos = scan::skip_whitespace(bytes, static_cast<std::size_t>(offset));
    const auto number = read_unsigned(bytes, pos);
    if (!number) return std::nullopt;
    pos = scan::skip_whitespace(bytes, pos);
    if (!read_unsigned(bytes, pos)) return std::nullopt;
    pos = scan::skip_whitespace(bytes, pos);
    if (pos + 3 > bytes.size() || bytes[pos] != 'o' || bytes[pos + 1] != 'b' ||
        bytes[pos + 2] != 'j') {
        return std::nullopt;
    }
    const std::size_t after = pos + 3;
    if (after < bytes.size() && !scan::is_whitespace(bytes[after]) &&
        !scan::is_delimiter(bytes[after])) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(*number, 0xFFFF'FFFFu));
}

}  // namespace kv::cos
