#include "engine/edit_context.h"

#include <fmt/format.h>

#include <array>
#include <random>

#include "crypt/primitives.h"

namespace kv::engine {
namespace {

constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ULL;

// SipHash-1-3 of two 64-bit words, each taken little-endian, under the key
// (k0, k1) taken the same way.
std::uint64_t siphash13(std::uint64_t k0, std::uint64_t k1, std::uint64_t m0, std::uint64_t m1) {
    std::array<std::uint8_t, 16> key{};
    std::array<std::uint8_t, 16> message{};
    for (int i = 0; i < 8; ++i) {
        key[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(k0 >> (8 * i));
        key[static_cast<std::size_t>(i + 8)] = static_cast<std::uint8_t>(k1 >> (8 * i));
        message[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(m0 >> (8 * i));
        message[static_cast<std::size_t>(i + 8)] = static_cast<std::uint8_t>(m1 >> (8 * i));
    }
    return crypt::siphash13(key, message);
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
