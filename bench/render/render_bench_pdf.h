#pragma once

// The large file the page-render and inspection benchmarks share: KV_BENCH_PDF when set, else
// the public test-suite PDFs joined once by qpdf and reused by later runs.

#include <cstddef>
#include <filesystem>

#include "../support/joined_pdf.h"
#include "../support/measure.h"

namespace kv::bench {

// Enough pages for a run of several seconds.
inline constexpr std::size_t kRenderBenchMaxFiles = 1500;

inline const std::filesystem::path& render_bench_pdf() {
    static const std::filesystem::path path = pdf_to_measure([] {
        return join_testdata_pdfs({.file_name = "kv_render_bench.pdf",
                                   .max_files = kRenderBenchMaxFiles,
                                   .reuse_existing = true});
    });
    return path;
}

}  // namespace kv::bench
