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
#include "render/render_pool.h"

namespace {

namespace fs = std::filesystem;
using kv::render::Clock;

constexpr float kDpi = 150.0f;
// Enough pages for a run of several seconds.
constexpr std::size_t kMaxInputFiles = 1500;

const fs::path& big_pdf() {
  static const fs::path path =
      kv::bench::join_testdata_pdfs({.file_name = "kv_render_bench.pdf", .max_files = kMaxInputFiles, .reuse_existing = true});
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
    kv::render::RenderPool pool = kv::render::start_render_pool(bytes, workers, {}, false);
    // The page count, as the owner learns it from the document.
    kv::render::RenderDocument probe = kv::render::open_render_document(bytes, {});
    pages = probe.parsed ? probe.parsed->pages().size() : 0;
    std::vector<kv::render::RenderRequest> list(pages);
    for (std::size_t i = 0; i < pages; ++i) {
      list[i].page = i;
      list[i].scale = kDpi / 72.0f;
    }
    kv::render::submit_render_requests(pool, list);
    std::size_t done = 0, failed = 0;
    while (done < pages) {
      if (auto result = kv::render::next_render_result(pool)) {
        ++done;
        failed += result->error.has_value();
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
    }
    state.counters["failed"] = static_cast<double>(failed);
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
