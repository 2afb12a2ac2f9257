// Moving placements of real files: the moved one shifts by exactly the offset,
// every other placement stays where it was, and qpdf still accepts the file.

#include <gtest/gtest.h>

#include <filesystem>

#include "cos/page_tree.h"
#include "edit/move_placements.h"
#include "edit/page_objects.h"
#include "edit/placement_edit.h"
#include "edit_fixtures.h"

namespace kv::edit {
namespace {

using namespace testing;

std::vector<std::filesystem::path> files_with_images() {
    std::vector<std::filesystem::path> out;
    const std::filesystem::path root(KV_TESTDATA_DIR);
    if (!std::filesystem::exists(root)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".pdf") continue;
        if (entry.file_size() > 300'000) continue;
        const std::string bytes = testsupport::read_file(entry.path());
        if (bytes.find("/Image") == std::string::npos && bytes.find("/Form") == std::string::npos)
            continue;
        out.push_back(entry.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void expect_shifted(const std::vector<PageObject>& before, const std::vector<PageObject>& after,
                    std::size_t moved, double dx, const std::filesystem::path& file) {
    ASSERT_EQ(after.size(), before.size()) << file;
    for (std::size_t k = 0; k < before.size(); ++k) {
        const double shift = k == moved ? dx : 0;
        for (std::size_t c = 0; c < 4; ++c) {
            const double want = before[k].bounds[c] + (c % 2 == 0 ? shift : 0);
            EXPECT_NEAR(after[k].bounds[c], want, 1e-6 * (1 + std::fabs(want)))
                << file << " object " << k;
        }
    }
}

TEST(PlacementCorpus, MovesShiftOnlyTheChosenPlacement) {
    const auto files = files_with_images();
    if (files.empty()) GTEST_SKIP() << "no test suite files";
    std::size_t moved = 0;
    // qpdf runs on the first files only, to keep the test quick.
    std::size_t checked = 0;
    constexpr std::size_t kQpdfChecks = 30;
    for (const auto& file : files) {
        auto loaded = cos::Document::load(testsupport::read_file_bytes(file), std::nullopt,
                                          cos::kMaxDecodeLimit);
        if (!loaded) continue;
        auto before = page_objects(*loaded, 0);
        if (!before || before->empty()) continue;
        const std::size_t last = before->size() - 1;

        cos::Document single = *loaded;
        auto done = edit_placement(single, 0, last, TransformPlacement{{1, 0, 0, 1, 10, 0}});
        if (done) {
            ++moved;
            auto after = page_objects(single, 0);
            ASSERT_TRUE(after.has_value()) << file;
            // A clipped placement moves with its wrapper, which may hold others.
            if (!(*before)[last].visible || (*before)[last].clip_paths.empty())
                expect_shifted(*before, *after, last, 10, file);
        }

        cos::Document group = *loaded;
        const std::uint64_t first[] = {0};
        if (move_placements(group, 0, first, 10, 0)) {
            auto after = page_objects(group, 0);
            ASSERT_TRUE(after.has_value()) << file;
            expect_shifted(*before, *after, 0, 10, file);
            if (checked++ < kQpdfChecks) {
                const auto path = save_pdf(group, "corpus-group.pdf");
                const auto original = save_pdf(*loaded, "corpus-original.pdf");
                if (qpdf_clean(original)) {
                    EXPECT_TRUE(qpdf_clean(path)) << file;
                }
            }
        }
    }
    EXPECT_GT(moved, 0u);
}

}  // namespace
}  // namespace kv::edit
