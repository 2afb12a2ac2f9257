#include "engine/edit_context.h"

#include <fmt/format.h>

#include <random>

namespace kv::engine {
namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

std::uint64_t rotl(std::uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

// SipHash-1-3 of two 64-bit words.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::uint64_t m0, std::uint64_t m1) {
    std::uint64_t v0 = 0x736f6d6570736575ULL ^ k0;
    std::uint64_t v1 = 0x646f72616e646f6dULL ^ k1;
    std::uint64_t v2 = 0x6c7967656e657261ULL ^ k0;
    std::uint64_t v3 = 0x7465646279746573ULL ^ k1;
    const auto round = [&] {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    };
    for (std::uint64_t m : {m0, m1}) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
    const std::uint64_t last = std::uint64_t{16} << 56;
    v3 ^= last;
    round();
    v0 ^= last;
    v2 ^= 0xff;
    round();
    round();
    round();
    return v0 ^ v1 ^ v2 ^ v3;
}

struct ThreadKeys {
    std::uint64_t k0;
    std::uint64_t k1;
    ThreadKeys() {
        std::random_device source;
        k0 = (std::uint64_t{source()} << 32) | source();
        k1 = (std::uint64_t{source()} << 32) | source();
    }
};

}  // namespace

std::uint64_t splitmix64_output(std::uint64_t seed, std::uint64_t k) {
    std::uint64_t z = seed + k * kGolden;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

AnnotationIdentity new_annotation_identity(EditContext& context) {
    const std::uint64_t c = context.name_counter;
    const std::uint64_t x1 = splitmix64_output(context.name_seed, c + 1);
    const std::uint64_t x2 = splitmix64_output(context.name_seed, c + 2);
    context.name_counter = c + 2;
    std::string name =
        fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", x1 >> 32, (x1 >> 16) & 0xFFFF,
                    x1 & 0xFFF, ((x2 >> 48) & 0x3FFF) | 0x8000, x2 & 0xFFFFFFFFFFFFULL);
    return {std::move(name), context.now_text};
}

std::array<std::uint8_t, 32> operation_random_bytes(EditContext& context) {
    thread_local ThreadKeys keys;
    std::array<std::uint8_t, 32> out{};
    for (std::uint64_t j = 0; j < 4; ++j) {
        const std::uint64_t block =
            siphash13(keys.k0, keys.k1, context.name_seed ^ j, context.name_counter + j);
        keys.k0 += 1;
        for (int b = 0; b < 8; ++b) out[j * 8 + b] = static_cast<std::uint8_t>(block >> (8 * b));
    }
    context.name_counter += 4;
    return out;
}

}  // namespace kv::engine
