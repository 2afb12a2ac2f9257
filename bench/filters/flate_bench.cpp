// Flate decoding throughput over a few MiB of generated stream data.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "filters/filters.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kSize = std::size_t{8} << 20;
constexpr std::size_t kLimit = std::size_t{1} << 30;

// Text shaped like page content: operators, coordinates and short strings.
Bytes content_like(std::size_t size) {
    Bytes out;
    out.reserve(size + 128);
    std::uint32_t seed = 7;
    while (out.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        const std::string line = "BT /F1 " + std::to_string(8 + seed % 6) + " Tf " +
                                 std::to_string(seed % 612) + " " +
                                 std::to_string((seed >> 10) % 792) + " Td (word " +
                                 std::to_string(seed % 5000) + ") Tj ET\n";
        out.insert(out.end(), line.begin(), line.end());
    }
    out.resize(size);
    return out;
}

// An RGB image's rows, each behind a PNG "Up" filter byte, as image
// streams with /Predictor 12 carry them.
Bytes png_rows(std::size_t size, std::size_t row_bytes) {
    Bytes out;
    out.reserve(size + row_bytes + 1);
    std::uint32_t seed = 3;
    while (out.size() < size) {
        out.push_back(2);
        for (std::size_t i = 0; i < row_bytes; ++i) {
            seed = seed * 1664525u + 1013904223u;
            out.push_back((seed >> 28) == 0 ? static_cast<std::uint8_t>(seed >> 20) : 0);
        }
    }
    return out;
}

void run(benchmark::State& state, const kv::filters::FilterSpec& spec, const Bytes& plain) {
    const Bytes encoded = kv::filters::encode_flate(plain);
    std::size_t produced = 0;
    for (auto _ : state) {
        auto out = kv::filters::decode(std::span(&spec, 1), encoded, kLimit,
                                       kv::filters::DecodeMode::Strict);
        if (!out) {
            state.SkipWithError(out.error().message().c_str());
            return;
        }
        produced = out->size();
        benchmark::DoNotOptimize(out->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * produced));
    state.counters["ratio"] =
        static_cast<double>(plain.size()) / static_cast<double>(encoded.size());
}

void BM_FlateDecodeContent(benchmark::State& state) {
    static const Bytes plain = content_like(kSize);
    run(state, kv::filters::FilterSpec{kv::filters::FilterKind::Flate}, plain);
}
BENCHMARK(BM_FlateDecodeContent)->Unit(benchmark::kMillisecond);

void BM_FlateDecodePngPredicted(benchmark::State& state) {
    constexpr std::int64_t kColumns = 1024;
    static const Bytes plain = png_rows(kSize, kColumns * 3);
    kv::filters::FilterSpec spec{kv::filters::FilterKind::Flate};
    spec.predictor = 12;
    spec.colors = 3;
    spec.columns = kColumns;
    run(state, spec, plain);
}
BENCHMARK(BM_FlateDecodePngPredicted)->Unit(benchmark::kMillisecond);

}  // namespace
