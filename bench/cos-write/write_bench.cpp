// Loading a large real PDF and rewriting it whole, beside `qpdf in.pdf out.pdf`
// on the same file, so that one run shows the ratio; and parsing the content
// of the heaviest page of that file.
//
// The file is KV_BENCH_PDF when set; otherwise the largest files of the public
// test suite are combined into one with qpdf at start-up.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../support/joined_pdf.h"
#include "content/content.h"
#include "cos/document.h"
#include "cos/page_tree.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// How many of the test suite's largest files go into the combined file.
constexpr std::size_t kCombinedFiles = 120;

using kv::bench::shell_quote;

const fs::path& bench_file() {
    static const fs::path path = [] {
        if (const char* given = std::getenv("KV_BENCH_PDF")) return fs::path(given);
        return kv::bench::join_testdata_pdfs({.file_name = "kv_cos_write_bench.pdf",
                                              .max_files = kCombinedFiles,
                                              .largest_first = true});
    }();
    return path;
}

std::shared_ptr<const cos::Bytes> bench_bytes() {
    static const auto bytes = kv::bench::read_whole_file(bench_file());
    return bytes;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Our load + full rewrite timed per iteration; qpdf's rewrite of the same file
// timed beside it, so the counters carry both and their ratio.
void LoadAndWriteFullBesideQpdf(benchmark::State& state) {
    const auto bytes = bench_bytes();
    if (bytes->empty()) {
        state.SkipWithError("no benchmark file: set KV_BENCH_PDF or provide the test data");
        return;
    }
    const fs::path qpdf_out = fs::temp_directory_path() / "kv_cos_write_bench_qpdf.pdf";
    const std::string qpdf_command =
        fmt::format("qpdf {} {} > /dev/null 2>&1", shell_quote(bench_file().string()),
                    shell_quote(qpdf_out.string()));
    double ours = 0;
    double theirs = 0;
    std::size_t written = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
        if (!doc) {
            state.SkipWithError(doc.error().message().c_str());
            return;
        }
        auto out = doc->write_full(cos::SaveOptions{});
        if (!out) {
            state.SkipWithError(out.error().message().c_str());
            return;
        }
        written = out->size();
        benchmark::DoNotOptimize(out->data());
        const double elapsed = seconds_since(start);
        ours += elapsed;
        state.SetIterationTime(elapsed);

        const auto qpdf_start = Clock::now();
        if (std::system(qpdf_command.c_str()) != 0) {
            state.SkipWithError("qpdf failed on the benchmark file");
            return;
        }
        theirs += seconds_since(qpdf_start);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["input_bytes"] = static_cast<double>(bytes->size());
    state.counters["output_bytes"] = static_cast<double>(written);
    state.counters["ours_ms"] = ours / n * 1000;
    state.counters["qpdf_ms"] = theirs / n * 1000;
    state.counters["ours_over_qpdf"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(LoadAndWriteFullBesideQpdf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The decoded content of the page with the most operations in one document.
std::size_t operation_count(const cos::Bytes& content) {
    return content::parse_content(content).operations.size();
}

cos::Bytes heaviest_page_of(const std::shared_ptr<const cos::Bytes>& bytes) {
    cos::Bytes best;
    auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    if (!doc) return best;
    for (const cos::PageEntry& page : cos::walk_page_tree(*doc)) {
        const cos::Object* contents = page.dictionary.get("Contents");
        if (contents == nullptr) continue;
        cos::Bytes joined;
        auto append_stream = [&](const cos::Object& item) {
            const cos::SharedObject object = doc->resolve(item);
            if (const cos::Stream* stream = object->as_stream()) {
                if (auto data = stream->decoded_data(cos::kMaxDecodeLimit)) {
                    joined.insert(joined.end(), data->begin(), data->end());
                    joined.push_back('\n');
                }
            }
        };
        const cos::SharedObject resolved = doc->resolve(*contents);
        if (const cos::Array* items = resolved->as_array()) {
            for (const cos::Object& item : *items) append_stream(item);
        } else {
            append_stream(*contents);
        }
        if (operation_count(joined) > operation_count(best)) best = std::move(joined);
    }
    return best;
}

// The heaviest page: of KV_BENCH_CONTENT_PDF when set, otherwise of every
// file of the public test suite.
const cos::Bytes& heaviest_page_content() {
    static const cos::Bytes content = [] {
        std::vector<fs::path> files;
        if (const char* given = std::getenv("KV_BENCH_CONTENT_PDF")) {
            files.emplace_back(given);
        } else if (const fs::path root(KV_TESTDATA_DIR); fs::exists(root)) {
            for (const auto& entry : fs::recursive_directory_iterator(root)) {
                if (entry.path().extension() == ".pdf") files.push_back(entry.path());
            }
        }
        cos::Bytes best;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const auto bytes = std::make_shared<const cos::Bytes>(
                std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            cos::Bytes page = heaviest_page_of(bytes);
            if (operation_count(page) > operation_count(best)) best = std::move(page);
        }
        return best;
    }();
    return content;
}

void ParseHeavyPageContent(benchmark::State& state) {
    const cos::Bytes& content = heaviest_page_content();
    if (content.empty()) {
        state.SkipWithError("no page content in the benchmark file");
        return;
    }
    std::size_t operations = 0;
    for (auto _ : state) {
        const content::Content parsed = content::parse_content(content);
        operations = parsed.operations.size();
        benchmark::DoNotOptimize(parsed.operations.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * content.size()));
    state.counters["operations"] = static_cast<double>(operations);
    state.counters["content_bytes"] = static_cast<double>(content.size());
}
BENCHMARK(ParseHeavyPageContent)->Unit(benchmark::kMillisecond);

void WriteParsedOperations(benchmark::State& state) {
    const content::Content parsed = content::parse_content(heaviest_page_content());
    for (auto _ : state) {
        const cos::Bytes out = content::write_operations(parsed.operations);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(WriteParsedOperations)->Unit(benchmark::kMillisecond);

}  // namespace
