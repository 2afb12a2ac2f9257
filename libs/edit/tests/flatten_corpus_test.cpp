// Flattening real files: every page must look the same afterwards, and a file
// that passed qpdf's check still does.

#include <gtest/gtest.h>

#include <filesystem>

#include "cos/page_tree.h"
#include "edit/flatten.h"
#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using namespace testing;

// Files of the public suites that carry appearance streams, small enough to
// draw quickly.
std::vector<std::filesystem::path> files_with_appearances() {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path root(KV_TESTDATA_DIR);
    if (!std::filesystem::exists(root)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".pdf") continue;
        if (entry.file_size() > 300'000) continue;
        const std::string bytes = testsupport::read_file(entry.path());
        if (bytes.find("/AP") == std::string::npos) continue;
        out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(FlattenCorpus, PagesLookTheSameAfterFlattening) {
    const auto files = files_with_appearances();
    if (files.empty()) GTEST_SKIP() << "no test suite files";
    std::size_t flattened_files = 0;
    constexpr std::size_t kQpdfChecks = 30;
    for (std::size_t n = 0; n < files.size(); ++n) {
        const auto& file = files[n];
        auto loaded = cos::Document::load(testsupport::read_file_bytes(file), std::nullopt,
                                          cos::kMaxDecodeLimit);
        if (!loaded) continue;
        cos::Document doc = std::move(*loaded);
        const std::size_t pages = cos::walk_page_tree(doc).size();
        if (pages == 0 || pages > 4) continue;
        std::vector<std::uint64_t> all(pages);
        for (std::size_t i = 0; i < pages; ++i) all[i] = i;
        const auto before_path = save_pdf(doc, "corpus-before.pdf");
        auto drawn = flatten_page_items(doc, all, CommentScope::AllComments, true);
        if (!drawn) {
            ADD_FAILURE() << file << ": " << drawn.error().message();
            continue;
        }
        if (*drawn == 0) continue;
        ++flattened_files;
        const auto after_path = save_pdf(doc, "corpus-after.pdf");
        // qpdf runs on the first files only, to keep the test quick.
        if (flattened_files <= kQpdfChecks && qpdf_clean(before_path)) {
            EXPECT_TRUE(qpdf_clean(after_path)) << file;
        }
        for (std::size_t p = 1; p <= pages; ++p) {
            const Raster before = draw_page(before_path, static_cast<int>(p));
            const Raster after = draw_page(after_path, static_cast<int>(p));
            EXPECT_LE(after.mean_difference(before), 1.0) << file << " page " << p;
        }
    }
    EXPECT_GT(flattened_files, 0u);
}

}  // namespace
}  // namespace kv::edit
