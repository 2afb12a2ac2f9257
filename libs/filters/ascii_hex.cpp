// ASCIIHex decoding: pairs of hexadecimal digits, white space skipped, ">" ends.
#include <fmt/format.h>

#include <algorithm>

#include "filters/step.h"
#include "filters/whitespace.h"

namespace kv::filters {
namespace {

int hex_value(std::uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

}  // namespace

StepResult decode_ascii_hex(std::span<const std::uint8_t> data, std::size_t limit) {
    std::vector<std::uint8_t> out;
    out.reserve(std::min(limit, data.size() / 2));
    int pending = -1;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::uint8_t b = data[i];
        if (is_pdf_whitespace(b)) continue;
        if (b == '>') break;
        const int v = hex_value(b);
        if (v < 0) {
            return tl::make_unexpected(StepFailure::corrupt(
                fmt::format("invalid character 0x{:02x} at offset {}", b, i), std::move(out)));
        }
        if (pending < 0) {
            pending = v;
            continue;
        }
        if (out.size() >= limit) return tl::make_unexpected(StepFailure::limit_exceeded());
        out.push_back(static_cast<std::uint8_t>((pending << 4) | v));
        pending = -1;
    }
    // A lone final digit stands for its high nibble.
    if (pending >= 0) {
        if (out.size() >= limit) return tl::make_unexpected(StepFailure::limit_exceeded());
        out.push_back(static_cast<std::uint8_t>(pending << 4));
    }
    return out;
}

}  // namespace kv::filters
