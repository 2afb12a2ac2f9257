// Deleting every other page of a 1,000-page real PDF and combining ten real
// files, each beside qpdf --pages doing the same in the same run; the
// counters carry both times.
//
// The large file is KV_BENCH_PDF when set; otherwise test-suite files are
// joined with qpdf at start-up.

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
#include "organize/combine_builder.h"
#include "organize/page_operations.h"
#include "organize/pages.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kJoinedFiles = 1000;
constexpr std::size_t kCombinedFiles = 10;

const fs::path& large_file() {
    static const fs::path path = [] {
        if (const char* given = std::getenv("KV_BENCH_PDF")) return fs::path(given);
        return bench::join_testdata_pdfs({.file_name = "kv_organize_pages_bench.pdf",
                                          .max_files = kJoinedFiles,
                                          .reuse_existing = true});
    }();
    return path;
}

// The largest test-suite files, which are the most work to combine.
std::vector<fs::path> combined_files() {
    std::vector<std::pair<std::uintmax_t, fs::path>> files;
    const fs::path root(KV_TESTDATA_DIR);
    if (fs::exists(root)) {
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.path().extension() == ".pdf")
                files.emplace_back(entry.file_size(), entry.path());
    }
    std::sort(files.rbegin(), files.rend());
    std::vector<fs::path> chosen;
    for (const auto& [size, path] : files) {
        if (chosen.size() == kCombinedFiles) break;
        // Files qpdf itself refuses would make the comparison meaningless.
        if (std::system(("qpdf --check " + bench::shell_quote(path.string()) + " >/dev/null 2>&1")
                            .c_str()) == 0)
            chosen.push_back(path);
    }
    return chosen;
}

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::optional<cos::Document> load(const fs::path& path) {
    auto bytes = bench::read_whole_file(path);
    auto loaded = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
    if (!loaded) return std::nullopt;
    return std::move(*loaded);
}

void write_file(const fs::path& path, const cos::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void DeleteEveryOtherPageBesideQpdf(benchmark::State& state) {
    const auto source = load(large_file());
    if (!source) {
        state.SkipWithError("no benchmark file: set KV_BENCH_PDF or provide the test data");
        return;
    }
    const std::size_t count = organize::page_count(*source).value_or(0);
    std::vector<std::uint64_t> odd;
    for (std::uint64_t i = 1; i < count; i += 2) odd.push_back(i);
    const fs::path out = fs::temp_directory_path() / "kv_organize_pages_halved.pdf";
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        cos::Document document = *source;
        if (!organize::delete_pages(document, odd)) {
            state.SkipWithError("deleting failed");
            return;
        }
        auto bytes = document.write_full(cos::SaveOptions{});
        if (!bytes) {
            state.SkipWithError("saving failed");
            return;
        }
        write_file(out, *bytes);
        ours += seconds_since(start);

        start = Clock::now();
        const std::string command = fmt::format("qpdf {} --pages . 1-z:odd -- {} >/dev/null 2>&1",
                                                bench::shell_quote(large_file().string()),
                                                bench::shell_quote((out.string() + ".qpdf.pdf")));
        if (std::system(command.c_str()) > 3) state.SkipWithError("qpdf failed");
        theirs += seconds_since(start);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["pages"] = static_cast<double>(count);
    state.counters["ours_s"] = ours / runs;
    state.counters["qpdf_s"] = theirs / runs;
}

void CombineTenFilesBesideQpdf(benchmark::State& state) {
    const auto files = combined_files();
    if (files.size() < kCombinedFiles) {
        state.SkipWithError("not enough test data");
        return;
    }
    std::vector<cos::Document> sources;
    for (const fs::path& file : files) {
        auto loaded = load(file);
        if (!loaded) {
            state.SkipWithError("a file did not load");
            return;
        }
        sources.push_back(std::move(*loaded));
    }
    const fs::path out = fs::temp_directory_path() / "kv_organize_pages_combined.pdf";
    std::string qpdf = "qpdf --empty --pages";
    for (const fs::path& file : files) qpdf += " " + bench::shell_quote(file.string());
    qpdf += " -- " + bench::shell_quote(out.string() + ".qpdf.pdf") + " >/dev/null 2>&1";
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        organize::CombineBuilder builder(cos::Document::create(), false);
        for (std::size_t i = 0; i < sources.size(); ++i) {
            if (!organize::append_document_pages(builder, files[i].filename().string(), sources[i],
                                                 std::nullopt)) {
                state.SkipWithError("appending failed");
                return;
            }
        }
        auto combined = organize::combine_documents(std::move(builder));
        auto bytes = combined ? combined->write_full(cos::SaveOptions{})
                              : tl::expected<cos::Bytes, cos::CosError>(cos::Bytes{});
        if (!combined || !bytes) {
            state.SkipWithError("combining failed");
            return;
        }
        write_file(out, *bytes);
        ours += seconds_since(start);

        start = Clock::now();
        if (std::system(qpdf.c_str()) > 3) state.SkipWithError("qpdf failed");
        theirs += seconds_since(start);
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["ours_s"] = ours / runs;
    state.counters["qpdf_s"] = theirs / runs;
}

BENCHMARK(DeleteEveryOtherPageBesideQpdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CombineTenFilesBesideQpdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
