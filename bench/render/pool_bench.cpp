// Renders every page of a large real PDF at 150 dpi through the render pool,
// beside MuPDF's single-threaded command-line renderer on the same file in
// the same run. The file is the public test-suite PDFs joined by qpdf.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../support/joined_pdf.h"
#include "pool_run.h"
#include "render/render_pool.h"

namespace {

namespace fs = std::filesystem;
using kv::render::Clock;

constexpr float kDpi = 150.0f;
// Enough pages for a run of several seconds.
constexpr std::size_t kMaxInputFiles = 1500;

const fs::path& big_pdf() {
  static const fs::path path = kv::bench::join_testdata_pdfs(
      {.file_name = "kv_render_bench.pdf", .max_files = kMaxInputFiles, .reuse_existing = true});
  return path;
}

void BM_RenderPool(benchmark::State& state) {
  const fs::path& path = big_pdf();
  if (path.empty()) {
    state.SkipWithError("no test files to build the input from");
    return;
  }
  const auto bytes = kv::bench::read_whole_file(path);
  const auto workers = kv::render::render_worker_count(std::thread::hardware_concurrency());
  std::size_t pages = 0;
  for (auto _ : state) {
    const kv::bench::PoolRun run = kv::bench::run_every_page(
        bytes, workers, [](kv::render::RenderRequest& request) { request.scale = kDpi / 72.0f; },
        [](const kv::render::RenderResult&) {});
    pages = run.pages;
    state.counters["failed"] = static_cast<double>(run.failed);
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["workers"] = static_cast<double>(workers);
}

void BM_MutoolDraw(benchmark::State& state) {
  const fs::path& path = big_pdf();
  if (path.empty() || std::system("command -v mutool > /dev/null 2>&1") != 0) {
    state.SkipWithError("mutool or the input file is missing");
    return;
  }
  const std::string cmd = "mutool draw -q -r 150 -F pam -o /dev/null '" + path.string() + "' > /dev/null 2>&1";
  for (auto _ : state) {
    // mutool exits with 1 when some page reported an error; it still draws
    // every page, so the time counts either way.
    const int status = std::system(cmd.c_str());
    benchmark::DoNotOptimize(status);
  }
}

BENCHMARK(BM_RenderPool)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_MutoolDraw)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
