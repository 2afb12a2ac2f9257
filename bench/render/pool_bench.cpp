// Renders every page of a large PDF at 150 dpi through the render pool,
// beside MuPDF's single-threaded command-line renderer on the same file in
// the same run. The file is KV_BENCH_PDF when set, else the public test-suite
// PDFs joined by qpdf.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "../support/measure.h"
#include "pool_run.h"
#include "render/render_pool.h"
#include "render_bench_pdf.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDpi = 150.0f;

const fs::path& big_pdf() {
    return kv::bench::render_bench_pdf();
}

// The pool's time on this run's file, for the peer's ratio.
double g_pool_seconds = 0;
std::size_t g_pages = 0;

void BM_RenderPool(benchmark::State& state) {
    const fs::path& path = big_pdf();
    if (path.empty() || !fs::exists(path)) {
        state.SkipWithError("no input file (set KV_BENCH_PDF or provide the test suite)");
        return;
    }
    const auto bytes = kv::bench::read_whole_file(path);
    const auto workers = kv::render::render_worker_count(std::thread::hardware_concurrency());
    kv::bench::reset_peak_memory();
    kv::bench::PoolRun run;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        run = kv::bench::run_every_page(
            bytes, workers,
            [](kv::render::RenderRequest& request) { request.scale = kDpi / 72.0f; },
            [](const kv::render::RenderResult&) {});
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    g_pool_seconds = seconds;
    g_pages = run.pages;
    state.counters["pages"] = static_cast<double>(run.pages);
    state.counters["failed"] = static_cast<double>(run.failed);
    state.counters["workers"] = static_cast<double>(workers);
    state.counters["pages_per_s"] = seconds > 0 ? static_cast<double>(run.pages) / seconds : 0;
    state.counters["peak_MiB"] =
        static_cast<double>(kv::bench::peak_memory_bytes()) / kv::bench::kMiB;
}

void BM_MutoolDraw(benchmark::State& state) {
    const fs::path& path = big_pdf();
    if (path.empty() || !fs::exists(path) ||
        std::system("command -v mutool > /dev/null 2>&1") != 0) {
        state.SkipWithError("mutool or the input file is missing");
        return;
    }
    const std::string cmd = "exec mutool draw -q -r 150 -F pam -o /dev/null " +
                            kv::bench::shell_quote(path.string()) + " > /dev/null 2>&1";
    kv::bench::ChildRun run;
    for (auto _ : state) {
        // mutool exits with 1 when some page reported an error; it still draws
        // every page, so the time counts either way.
        run = kv::bench::run_measured(cmd);
        state.SetIterationTime(run.seconds);
    }
    // The page count, when the pool's run did not already learn it.
    if (g_pages == 0) {
        const auto probe = kv::render::open_render_document(kv::bench::read_whole_file(path), {});
        g_pages = probe.parsed ? probe.parsed->page_count() : 0;
    }
    state.counters["pages_per_s"] =
        run.seconds > 0 ? static_cast<double>(g_pages) / run.seconds : 0;
    state.counters["peak_MiB"] = static_cast<double>(run.peak_bytes) / kv::bench::kMiB;
    // The pool's time as a share of mutool's on the same file.
    if (g_pool_seconds > 0 && run.seconds > 0)
        state.counters["pool_ratio"] = g_pool_seconds / run.seconds;
}

BENCHMARK(BM_RenderPool)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MutoolDraw)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();

}  // namespace
