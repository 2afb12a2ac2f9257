// Splitting a 1,000-page real PDF into one file per page and combining those files back,
// beside qpdf doing the same in the same run; the counters carry both times and both
// combined sizes (ours must be no larger).
//
// The file is KV_BENCH_PDF when set; otherwise the first test-suite files by path are joined
// with qpdf at start-up until they make at least 1,000 pages.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/joined_pdf.h"
#include "cos/document.h"
#include "organize/combine.h"
#include "organize/extract_pages.h"
#include "organize/pages.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Most test-suite files have one page; this many make a little over 1,000 pages.
constexpr std::size_t kJoinedFiles = 1000;

const fs::path& bench_file() {
    static const fs::path path = [] {
        if (const char* given = std::getenv("KV_BENCH_PDF")) return fs::path(given);
        return kv::bench::join_testdata_pdfs({.file_name = "kv_organize_bench.pdf",
                                              .max_files = kJoinedFiles,
                                              .reuse_existing = true});
    }();
    return path;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void write_file(const fs::path& path, const cos::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void SplitAndCombineBesideQpdf(benchmark::State& state) {
    const auto bytes = kv::bench::read_whole_file(bench_file());
    if (bytes->empty()) {
        state.SkipWithError("no benchmark file: set KV_BENCH_PDF or provide the test data");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / "kv_organize_bench";
    double ours = 0;
    double theirs = 0;
    double split_total = 0;
    std::uint64_t our_size = 0;
    std::uint64_t their_size = 0;
    std::uint64_t pages = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir / "ours");
        fs::create_directories(dir / "qpdf");

        const auto start = Clock::now();
        auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
        if (!doc) {
            state.SkipWithError(doc.error().message().c_str());
            return;
        }
        auto count = organize::page_count(*doc);
        if (!count) {
            state.SkipWithError(count.error().message().c_str());
            return;
        }
        pages = *count;
        std::vector<cos::Document> parts;
        for (std::uint64_t i = 0; i < pages; ++i) {
            auto part = organize::extract_pages(*doc, {i});
            if (!part) {
                state.SkipWithError(part.error().message().c_str());
                return;
            }
            auto written = part->write_full(cos::SaveOptions{});
            if (!written) {
                state.SkipWithError(written.error().message().c_str());
                return;
            }
            const fs::path file = dir / "ours" / fmt::format("{:05}.pdf", i + 1);
            write_file(file, *written);
            auto reloaded =
                cos::Document::load(std::make_shared<const cos::Bytes>(std::move(*written)),
                                    std::nullopt, cos::kMaxDecodeLimit);
            if (!reloaded) {
                state.SkipWithError(reloaded.error().message().c_str());
                return;
            }
            parts.push_back(std::move(*reloaded));
        }
        const double split_seconds = seconds_since(start);
        std::vector<organize::CombineInput> inputs;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            inputs.push_back({fmt::format("{:05}", i + 1), &parts[i], i, std::nullopt});
        }
        auto combined = organize::combine_selections(inputs, organize::FieldRenaming::Rename);
        if (!combined) {
            state.SkipWithError(combined.error().message().c_str());
            return;
        }
        auto out = combined->document.write_full(cos::SaveOptions{});
        if (!out) {
            state.SkipWithError(out.error().message().c_str());
            return;
        }
        write_file(dir / "ours.pdf", *out);
        ours += seconds_since(start);
        split_total += split_seconds;
        our_size = out->size();

        const auto qpdf_start = Clock::now();
        const std::string split =
            fmt::format("qpdf --warning-exit-0 --split-pages {} {} > /dev/null 2>&1",
                        kv::bench::shell_quote(bench_file().string()),
                        kv::bench::shell_quote((dir / "qpdf" / "page-%d.pdf").string()));
        const std::string join = fmt::format(
            "cd {} && ls | sort -V > ../list && qpdf --warning-exit-0 --empty --pages $(cat "
            "../list) -- "
            "../qpdf.pdf > /dev/null 2>&1",
            kv::bench::shell_quote((dir / "qpdf").string()));
        if (std::system(split.c_str()) != 0 || std::system(join.c_str()) != 0) {
            state.SkipWithError("qpdf failed");
            return;
        }
        theirs += seconds_since(qpdf_start);
        their_size = fs::file_size(dir / "qpdf.pdf");
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["ours_s"] = ours / n;
    state.counters["ours_split_s"] = split_total / n;
    state.counters["qpdf_s"] = theirs / n;
    state.counters["ours_bytes"] = static_cast<double>(our_size);
    state.counters["qpdf_bytes"] = static_cast<double>(their_size);
    state.counters["size_ratio"] =
        their_size ? static_cast<double>(our_size) / static_cast<double>(their_size) : 0;
}
BENCHMARK(SplitAndCombineBesideQpdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
