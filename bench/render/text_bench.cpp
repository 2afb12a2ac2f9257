// Extracts the text of every page of a large real PDF through the render
// pool, beside poppler's pdftotext on the same file in the same run. The
// file is KV_BENCH_PDF when set, else the public test-suite PDFs joined by qpdf.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <random>

#include "../support/joined_pdf.h"
#include "../support/measure.h"
#include "pool_run.h"
#include "render/render_pool.h"
#include "render/text/text_lines.h"

namespace {

namespace fs = std::filesystem;

// Enough pages for a run of several seconds.
constexpr std::size_t kMaxInputFiles = 1500;

const fs::path& big_pdf() {
  static const fs::path path = kv::bench::pdf_to_measure([] {
    return kv::bench::join_testdata_pdfs(
        {.file_name = "kv_text_bench.pdf", .max_files = kMaxInputFiles, .reuse_existing = true});
  });
  return path;
}

void BM_TextThroughPool(benchmark::State& state) {
  const fs::path& path = big_pdf();
  if (path.empty()) {
    state.SkipWithError("no test files to build the input from");
    return;
  }
  const auto bytes = kv::bench::read_whole_file(path);
  const auto workers = kv::render::render_worker_count(std::thread::hardware_concurrency());
  std::size_t pages = 0, chars = 0, failed = 0;
  for (auto _ : state) {
    chars = 0;
    const kv::bench::PoolRun run = kv::bench::run_every_page(
        bytes, workers, [](kv::render::RenderRequest& request) { request.text = true; },
        [&](const kv::render::RenderResult& result) {
          if (result.page_text) chars += result.page_text->chars.size();
        });
    pages = run.pages;
    failed = run.failed;
  }
  state.counters["pages"] = static_cast<double>(pages);
  state.counters["chars"] = static_cast<double>(chars);
  state.counters["failed"] = static_cast<double>(failed);
  state.counters["workers"] = static_cast<double>(workers);
}

void BM_Pdftotext(benchmark::State& state) {
  const fs::path& path = big_pdf();
  if (path.empty() || std::system("command -v pdftotext > /dev/null 2>&1") != 0) {
    state.SkipWithError("pdftotext or the input file is missing");
    return;
  }
  const std::string cmd = "pdftotext -q '" + path.string() + "' /dev/null > /dev/null 2>&1";
  for (auto _ : state) {
    const int status = std::system(cmd.c_str());
    benchmark::DoNotOptimize(status);
  }
}

// Line assembly of one group of scattered glyphs, each far from the others,
// and of the same number of glyphs set as dense lines.
void BM_AssembleLines(benchmark::State& state) {
  const bool scattered = state.range(1) != 0;
  const auto n = static_cast<std::size_t>(state.range(0));
  std::mt19937 rng(1);
  std::uniform_real_distribution<float> pos(0, 5000);
  std::vector<kv::render::TextChar> chars(n);
  for (std::size_t i = 0; i < n; ++i) {
    float x = scattered ? pos(rng) : 10.0f + 6.0f * static_cast<float>(i % 100);
    float y = scattered ? pos(rng) : 12.0f * static_cast<float>(i / 100);
    chars[i].text = std::string(1, static_cast<char>('a' + i % 26));
    chars[i].box = {x, y, x + 5, y + 10};
  }
  std::vector<const kv::render::TextChar*> refs;
  for (const auto& c : chars) refs.push_back(&c);
  for (auto _ : state) {
    auto lines = kv::render::assemble_text_lines(refs, {});
    benchmark::DoNotOptimize(lines);
  }
}

BENCHMARK(BM_AssembleLines)->Args({20000, 0})->Args({20000, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextThroughPool)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Pdftotext)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
