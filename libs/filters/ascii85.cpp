// ASCII85 decoding: groups of five base-85 digits, "z" for four zero bytes,
// "~" ends the data. The "<~" prefix and the ">" after "~" are optional.
#include <fmt/format.h>

#include <algorithm>

#include "filters/step.h"
#include "filters/whitespace.h"

namespace kv::filters {
namespace {

constexpr std::uint64_t kGroupLimit = std::uint64_t{1} << 32;
constexpr unsigned kPadDigit = 84;  // 'u'

// Appends the first `count` big-endian bytes of a group value.
bool append_group(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t count,
                  std::size_t limit) {
    if (count > limit - out.size()) return false;
    for (std::size_t k = 0; k < count; ++k) {
        out.push_back(static_cast<std::uint8_t>(value >> (24 - 8 * k)));
    }
    return true;
}

}  // namespace

StepResult decode_ascii85(std::span<const std::uint8_t> data, std::size_t limit) {
    std::size_t start = 0;
    while (start < data.size() && is_pdf_whitespace(data[start])) ++start;
    if (data.size() - start >= 2 && data[start] == '<' && data[start + 1] == '~') start += 2;
    data = data.subspan(start);

    std::vector<std::uint8_t> out;
    const std::size_t estimate = data.size() / 5 * 4 + 4;
    out.reserve(std::min(limit, estimate));
    std::uint64_t value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t b = data[i];
        if (is_pdf_whitespace(b)) continue;
        if (b == '~') break;
        if (b == 'z') {
            if (digits != 0) {
                return tl::make_unexpected(StepFailure::corrupt(
                    fmt::format("'z' inside a group at {}", i), std::move(out)));
            }
            if (!append_group(out, 0, 4, limit))
                return tl::make_unexpected(StepFailure::limit_exceeded());
            continue;
        }
        if (b < '!' || b > 'u') {
            return tl::make_unexpected(StepFailure::corrupt(
                fmt::format("invalid character 0x{:02x} at {}", b, i), std::move(out)));
        }
        value = value * 85 + (b - '!');
        if (++digits < 5) continue;
        if (value >= kGroupLimit) {
            return tl::make_unexpected(StepFailure::corrupt(
                fmt::format("group ending at {} exceeds 2^32", i), std::move(out)));
        }
        if (!append_group(out, static_cast<std::uint32_t>(value), 4, limit)) {
            return tl::make_unexpected(StepFailure::limit_exceeded());
        }
        value = 0;
        digits = 0;
    }
    if (digits == 1) {
        return tl::make_unexpected(
            StepFailure::corrupt("final group has a single character", std::move(out)));
    }
    if (digits > 1) {
        const std::size_t count = digits - 1;
        for (; digits < 5; ++digits) value = value * 85 + kPadDigit;
        if (value >= kGroupLimit) {
            return tl::make_unexpected(
                StepFailure::corrupt("final group exceeds 2^32", std::move(out)));
        }
        if (!append_group(out, static_cast<std::uint32_t>(value), count, limit)) {
            return tl::make_unexpected(StepFailure::limit_exceeded());
        }
    }
    return out;
}

}  // namespace kv::filters
