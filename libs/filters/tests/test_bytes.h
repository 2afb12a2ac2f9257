// Small helpers shared by the filter tests.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv::filters::test {

using Bytes = std::vector<std::uint8_t>;

inline Bytes bytes(std::string_view s) {
    return Bytes(s.begin(), s.end());
}
inline std::string text(const Bytes& b) {
    return std::string(b.begin(), b.end());
}

// Deterministic, poorly compressible data.
inline Bytes noise(std::size_t n, std::uint32_t seed = 1) {
    Bytes out(n);
    for (auto& b : out) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(seed >> 24);
    }
    return out;
}

// Compresses with zlib itself, so the decoder is checked against an encoder
// it shares no code with. Negative window bits give raw Deflate.
inline Bytes deflate_with_zlib(std::span<const std::uint8_t> data, int window_bits = 15) {
    z_stream zs{};
    deflateInit2(&zs, 6, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&zs, static_cast<uLong>(data.size())) + 16);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

}  // namespace kv::filters::test
