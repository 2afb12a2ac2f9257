// Saving files written by other tools: every file of the PDF 2.0 examples
// and a sample of the veraPDF corpus is loaded, saved incrementally and
// rewritten whole, and read again by us and by qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cos/document.h"
#include "cos/page_tree.h"
#include "cos/pdf_date.h"
#include "qpdf_check.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

// Every n-th file of the corpus, which keeps the test under a few seconds.
constexpr std::size_t kCorpusStride = 40;

std::vector<fs::path> sample_files() {
    std::vector<fs::path> files;
    const fs::path root(KV_TESTDATA_DIR);
    if (!fs::exists(root)) return files;
    std::vector<fs::path> corpus;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".pdf") continue;
        if (entry.path().string().find("pdf20examples") != std::string::npos) {
            files.push_back(entry.path());
        } else {
            corpus.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    std::sort(corpus.begin(), corpus.end());
    for (std::size_t k = 0; k < corpus.size(); k += kCorpusStride) files.push_back(corpus[k]);
    return files;
}

TEST(SaveRealFiles, IncrementalAndFullRoundTrips) {
    const auto files = sample_files();
    if (files.empty()) GTEST_SKIP() << "test data not found at " << KV_TESTDATA_DIR;
    const bool qpdf = qpdf_tool::have_qpdf();
    cos::SaveOptions options;
    options.mod_date = cos::format_pdf_date(1700000000);
    std::size_t checked = 0;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::ifstream in(file, std::ios::binary);
        const auto bytes = std::make_shared<const cos::Bytes>(std::istreambuf_iterator<char>(in),
                                                              std::istreambuf_iterator<char>());
        auto doc = cos::Document::load(bytes, std::nullopt, cos::kMaxDecodeLimit);
        if (!doc) continue;  // protected or unreadable: loading has its own tests
        const std::size_t pages = cos::walk_page_tree(*doc).size();
        // Only files that qpdf itself accepts are held to qpdf's verdict.
        const bool clean_source = qpdf && qpdf_tool::qpdf_accepts(qpdf_tool::qpdf_check(*bytes));

        for (const bool full : {false, true}) {
            auto saved = full ? doc->write_full(options) : doc->save(options);
            ASSERT_TRUE(saved) << saved.error().message();
            if (!full && !doc->xref_sections().empty()) {
                EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), saved->begin()));
            }
            auto back = cos::Document::load(std::make_shared<const cos::Bytes>(*saved),
                                            std::nullopt, cos::kMaxDecodeLimit);
            ASSERT_TRUE(back) << back.error().message();
            EXPECT_EQ(cos::walk_page_tree(*back).size(), pages) << (full ? "full" : "incremental");
            if (clean_source) {
                const std::string report = qpdf_tool::qpdf_check(*saved);
                EXPECT_TRUE(qpdf_tool::qpdf_accepts(report))
                    << (full ? "full: " : "incremental: ") << report;
            }
        }
        ++checked;
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
