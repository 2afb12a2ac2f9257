// Reads the summary of a large PDF the way `mirvel-cli info` does, beside
// MuPDF's `mutool info` on the same file in the same run: the inspection in
// this process, then both programs as whole processes with their own wall
// time and peak memory. The file is KV_BENCH_PDF when set, else the public
// test-suite PDFs joined by qpdf.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "../support/measure.h"
#include "render_bench_pdf.h"
#include "inspect/inspect_guarded.h"

namespace {

namespace fs = std::filesystem;

// Whole-program runs are short: the median of several is reported.
constexpr int kProgramRuns = 5;

const fs::path& big_pdf() { return kv::bench::render_bench_pdf(); }

bool have_input() {
    return !big_pdf().empty() && fs::exists(big_pdf());
}

void BM_InspectInProcess(benchmark::State& state) {
    if (!have_input()) {
        state.SkipWithError("no input file (set KV_BENCH_PDF or provide the test suite)");
        return;
    }
    kv::bench::reset_peak_memory();
    std::size_t pages = 0;
    for (auto _ : state) {
        // The file is read inside the loop, as the program reads it.
        const auto bytes = kv::bench::read_whole_file(big_pdf());
        kv::render::InspectOptions options;
        options.fonts = false;
        auto inspected = kv::render::inspect_document_guarded(bytes, std::nullopt, options);
        pages = inspected ? inspected->pages.size() : 0;
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pages_per_s"] = benchmark::Counter(
        static_cast<double>(pages), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["peak_MiB"] =
        static_cast<double>(kv::bench::peak_memory_bytes()) / kv::bench::kMiB;
}

// Runs `command` several times; reports the median time and the largest peak.
void time_program(benchmark::State& state, const std::string& command) {
    for (auto _ : state) {
        std::vector<kv::bench::ChildRun> runs;
        for (int i = 0; i < kProgramRuns; ++i) runs.push_back(kv::bench::run_measured(command));
        std::sort(runs.begin(), runs.end(),
                  [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
        state.SetIterationTime(runs[runs.size() / 2].seconds);
        std::uint64_t peak = 0;
        for (const auto& run : runs) peak = std::max(peak, run.peak_bytes);
        state.counters["peak_MiB"] = static_cast<double>(peak) / kv::bench::kMiB;
    }
}

void BM_MirvelInfo(benchmark::State& state) {
#ifdef KV_CLI_PATH
    if (!have_input() || !fs::exists(KV_CLI_PATH)) {
        state.SkipWithError("mirvel-cli or the input file is missing");
        return;
    }
    time_program(state, std::string("exec ") + kv::bench::shell_quote(KV_CLI_PATH) + " info " +
                            kv::bench::shell_quote(big_pdf().string()) + " > /dev/null 2>&1");
#else
    state.SkipWithError("built without the command-line program");
#endif
}

void BM_MutoolInfo(benchmark::State& state) {
    if (!have_input() || std::system("command -v mutool > /dev/null 2>&1") != 0) {
        state.SkipWithError("mutool or the input file is missing");
        return;
    }
    time_program(state, "exec mutool info " + kv::bench::shell_quote(big_pdf().string()) +
                            " > /dev/null 2>&1");
}

BENCHMARK(BM_InspectInProcess)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MirvelInfo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MutoolInfo)->Iterations(1)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
