#include "cli/base64.h"

#include <fmt/format.h>

namespace cli {
namespace {

int value_of(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

tl::expected<std::vector<std::uint8_t>, std::string> decode_base64(std::string_view text) {
    if (text.size() % 4 != 0) return tl::unexpected(std::string("invalid base64 length"));
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++padding;
                continue;
            }
            if (padding > 0)
                return tl::unexpected(fmt::format("invalid base64 byte at offset {}", i + k));
            v[k] = value_of(c);
            if (v[k] < 0)
                return tl::unexpected(fmt::format("invalid base64 byte at offset {}", i + k));
        }
        const std::uint32_t word = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
        // Canonical: the bits that padding leaves over must be zero.
        if ((padding == 1 && (word & 0xFF) != 0) || (padding == 2 && (word & 0xFFFF) != 0)) {
            return tl::unexpected(std::string("invalid base64 last symbol"));
        }
        out.push_back(static_cast<std::uint8_t>(word >> 16));
        if (padding < 2) out.push_back(static_cast<std::uint8_t>(word >> 8));
        if (padding < 1) out.push_back(static_cast<std::uint8_t>(word));
    }
    return out;
}

}  // namespace cli
