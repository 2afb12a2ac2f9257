#include "engine/export_pages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine_fixture.h"
#include "services_fixture.h"

namespace kv::engine {
namespace {

ExportSource source_for(DocumentSession& session, SharedBytes bytes) {
    const DocumentId id = test::open_ok(session, std::move(bytes));
    return export_source_of(*find_document(session, id));
}

TEST(ExportPages, ResolutionIsClamped) {
    EXPECT_EQ(export_scale(10), 18.0f / 72.0f);
    EXPECT_EQ(export_scale(5000), static_cast<float>(1200.0 / 72.0));
    EXPECT_EQ(export_scale(72), 1.0f);
    EXPECT_EQ(export_scale(std::numeric_limits<double>::quiet_NaN()), 18.0f / 72.0f);
}

TEST(ExportPages, ImagesInEachFormat) {
    DocumentSession session;
    ExportSource source = source_for(session, test::lettered_pages());
    ASSERT_EQ(source.page_count, 3u);
    struct Case {
        std::uint8_t code;
        std::vector<std::uint8_t> magic;
    };
    const std::vector<Case> cases{
        {0, {0x89, 'P', 'N', 'G'}},
        {1, {0xFF, 0xD8, 0xFF}},
        {2, {}},
        {7, {}},  // every other code is TIFF
    };
    for (const Case& c : cases) {
        const auto image = export_page_image(source, 0, 36, c.code, 0);
        ASSERT_TRUE(image) << image.error();
        std::vector<std::uint8_t> magic = c.magic;
        if (magic.empty())
            magic = (*image)[0] == 'I' ? std::vector<std::uint8_t>{'I', 'I', 42, 0}
                                       : std::vector<std::uint8_t>{'M', 'M', 0, 42};
        ASSERT_GE(image->size(), magic.size());
        EXPECT_TRUE(std::equal(magic.begin(), magic.end(), image->begin())) << int(c.code);
    }
    EXPECT_EQ(export_page_image(source, 3, 72, 0, 90).error(), "page 4 does not exist");
}

TEST(ExportPages, TextOfOnePageAndOfSeveral) {
    DocumentSession session;
    ExportSource source = source_for(session, test::lettered_pages());
    EXPECT_EQ(page_text_for_export(source, 0).value(), "A");
    EXPECT_EQ(pages_text_for_export(source, {0, 1}).value(), "A\n\fB\n");
    EXPECT_EQ(pages_text_for_export(source, {1, 2, 0}).value(), "B\n\f\n\fA\n");
    EXPECT_EQ(pages_text_for_export(source, {}).value(), "");
    // The first failure wins and the text built so far is dropped.
    EXPECT_EQ(pages_text_for_export(source, {0, 9, 1}).error(), "page 10 does not exist");
    EXPECT_EQ(page_text_for_export(source, 3).error(), "page 4 does not exist");
}

}  // namespace
}  // namespace kv::engine
