// Fuzzes the filter chain. The first eight bytes choose the chain, its
// parameters, the limit and the mode; the rest is the stream data.
//
// Besides crashes and sanitizer findings it checks three properties:
// output never exceeds the limit, a strict success decodes the same in
// tolerant mode, and encode_flate round-trips.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "filters/filters.h"

namespace {

using kv::filters::FilterKind;
using kv::filters::FilterSpec;

constexpr std::array<FilterKind::Id, 5> kKinds = {FilterKind::Flate, FilterKind::LZW,
                                                  FilterKind::ASCIIHex, FilterKind::ASCII85,
                                                  FilterKind::RunLength};
// Mostly valid predictors, plus invalid ones to reach the parameter checks.
constexpr std::array<std::int64_t, 10> kPredictors = {1, 2, 10, 11, 12, 13, 14, 15, 3, -1};
constexpr std::array<std::int64_t, 7> kBitsPerComponent = {1, 2, 4, 8, 16, 3, 0};
// Round-trip the encoder only on small inputs to keep the fuzzer fast.
constexpr std::size_t kMaxRoundTrip = 4096;
constexpr std::size_t kHeader = 8;

void check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < kHeader) return 0;
    std::vector<FilterSpec> chain;
    const std::size_t steps = 1 + data[0] % 3;
    for (std::size_t i = 0; i < steps; ++i) {
        FilterSpec spec{kKinds[(data[0] / 3 + i * data[1]) % kKinds.size()]};
        spec.predictor = kPredictors[data[1] % kPredictors.size()];
        spec.columns = (std::int64_t{data[2]} << 8 | data[3]) - 2;
        // Now and then a huge width, which must not turn into a huge allocation.
        if (data[4] & 0x80) spec.columns <<= 40;
        spec.colors = (data[4] & 0x7F) == 0x7F ? 256 : (data[4] & 0x0F) - 1;
        spec.bits_per_component = kBitsPerComponent[data[5] % kBitsPerComponent.size()];
        spec.early_change = data[5] & 0x80 ? 0 : 1;
        chain.push_back(spec);
    }
    const std::size_t limit = data[6] < 0xF0 ? std::size_t{data[6]} * 97 : std::size_t{1} << 20;
    const auto mode =
        data[7] & 1 ? kv::filters::DecodeMode::Strict : kv::filters::DecodeMode::Tolerant;
    const std::span<const std::uint8_t> payload(data + kHeader, size - kHeader);

    auto out = kv::filters::decode(chain, payload, limit, mode);
    if (out) check(out->size() <= limit);
    if (out && mode == kv::filters::DecodeMode::Strict) {
        auto tolerant =
            kv::filters::decode(chain, payload, limit, kv::filters::DecodeMode::Tolerant);
        check(tolerant && *tolerant == *out);
    }
    if (!out) check(!out.error().message().empty());

    if (payload.size() <= kMaxRoundTrip) {
        const std::vector<std::uint8_t> encoded = kv::filters::encode_flate(payload);
        const FilterSpec flate{FilterKind::Flate};
        auto back = kv::filters::decode(std::span(&flate, 1), encoded, payload.size(),
                                        kv::filters::DecodeMode::Strict);
        check(back && std::equal(back->begin(), back->end(), payload.begin(), payload.end()));
    }
    return 0;
}
