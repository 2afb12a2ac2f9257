// Loading a large real PDF and reading every object, beside qpdf --check doing
// the same work on the same file, so that one run shows the ratio.
//
// The file is KV_BENCH_PDF when set; otherwise the largest files of the
// public test suite are combined into one with qpdf at start-up.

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
#include "cos/document.h"
#include "cos/document_internal.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

// How many of the test suite's largest files go into the combined file.
constexpr std::size_t kCombinedFiles = 120;

using kv::bench::shell_quote;

const fs::path& bench_file() {
    static const fs::path path = [] {
        if (const char* given = std::getenv("KV_BENCH_PDF")) return fs::path(given);
        return kv::bench::join_testdata_pdfs({.file_name = "kv_cos_load_bench.pdf",
                                              .max_files = kCombinedFiles,
                                              .largest_first = true});
    }();
    return path;
}

std::shared_ptr<const cos::Bytes> bench_bytes() {
    static const auto bytes = kv::bench::read_whole_file(bench_file());
    return bytes;
}

void LoadAndReadEveryObject(benchmark::State& state) {
    const auto bytes = bench_bytes();
    if (bytes->empty()) {
        state.SkipWithError("no benchmark file: set KV_BENCH_PDF or provide the test data");
        return;
    }
    std::size_t objects = 0;
    for (auto _ : state) {
        auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
        if (!doc) {
            state.SkipWithError(doc.error().message().c_str());
            return;
        }
        objects = 0;
        for (std::uint32_t number : doc->object_numbers()) {
            const cos::SharedObject object = doc->get_object(number);
            if (state.range(0) != 0) {
                if (const auto* stream = object->as_stream())
                    benchmark::DoNotOptimize(stream->decoded_data(cos::kMaxDecodeLimit));
            }
            ++objects;
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["MB"] = static_cast<double>(bytes->size()) / 1e6;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes->size()));
}
BENCHMARK(LoadAndReadEveryObject)
    ->ArgName("decode_streams")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

// The same file with every offset of its index off by one byte: each object is
// found by the scan, which indexes the file's headers once and reuses that.
void ReadEveryObjectThroughTheScan(benchmark::State& state) {
    const auto bytes = bench_bytes();
    auto loaded = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    if (bytes->empty() || !loaded) {
        state.SkipWithError("no benchmark file");
        return;
    }
    cos::XrefIndex shifted;
    for (const auto& [number, entry] : *loaded->xref_index()) {
        const auto* in_file = entry.in_file();
        shifted.emplace(
            number,
            in_file ? cos::XrefEntry::in_file(in_file->offset + 1, in_file->generation) : entry);
    }
    for (auto _ : state) {
        cos::Document doc("1.7", bytes, cos::kMaxDecodeLimit);
        cos::detail::Internals::trailer(doc) = loaded->trailer();
        cos::detail::Internals::xref_index(doc) = std::make_shared<const cos::XrefIndex>(shifted);
        for (std::uint32_t number : doc.object_numbers())
            benchmark::DoNotOptimize(doc.get_object(number));
    }
}
BENCHMARK(ReadEveryObjectThroughTheScan)->Unit(benchmark::kMillisecond);

// qpdf --check on the same file, as a child process, for the ratio.
void QpdfCheck(benchmark::State& state) {
    if (bench_bytes()->empty()) {
        state.SkipWithError("no benchmark file");
        return;
    }
    const std::string command =
        fmt::format("qpdf --check {} > /dev/null 2>&1", shell_quote(bench_file().string()));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const auto stop = std::chrono::steady_clock::now();
        if (status == -1) {
            state.SkipWithError("qpdf could not be started");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
    }
}
BENCHMARK(QpdfCheck)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
