#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/page_subset_services.h"
#include "engine_fixture.h"
#include "services_fixture.h"

namespace kv::engine {
namespace {

render::DocumentStructure pages_of(std::vector<std::array<float, 2>> sizes) {
    render::DocumentStructure structure;
    for (const auto& size : sizes) {
        render::StructurePage page;
        page.size = size;
        structure.pages.push_back(page);
    }
    return structure;
}

TEST(FilterPageSelection, ParityOrientationAndRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Portrait, landscape, square, portrait, NaN width.
    const auto doc = pages_of({{612, 792}, {792, 612}, {500, 500}, {100, 200}, {nan, 10}});
    using P = PageParity;
    using O = PageOrientation;
    struct Case {
        std::vector<std::uint64_t> input;
        PageParity parity;
        PageOrientation orientation;
        std::vector<std::uint64_t> kept;
    };
    const std::vector<Case> cases{
        {{0, 1, 2, 3}, P::Even, O::Any, {1, 3}},
        {{0, 1, 2, 3}, P::Odd, O::Any, {0, 2}},
        {{0, 1, 2, 3}, P::All, O::Any, {0, 1, 2, 3}},
        {{0, 1, 2, 3, 4}, P::All, O::Landscape, {1}},
        {{0, 1, 2, 3, 4}, P::All, O::Portrait, {0, 2, 3}},
        {{2, 2, 0}, P::Odd, O::Any, {2, 2, 0}},
        {{5, std::numeric_limits<std::uint64_t>::max(), 3}, P::All, O::Any, {3}},
        {{}, P::Odd, O::Portrait, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter_page_selection(doc, c.input, c.parity, c.orientation), c.kept)
            << static_cast<int>(c.parity) << "/" << static_cast<int>(c.orientation);
    }
}

TEST(CountPagesInBytes, CountsOrAnswersNone) {
    const SharedBytes three = test::three_pages();
    EXPECT_EQ(count_pages_in_bytes(three, std::nullopt), 3u);
    const std::string garbage = "not a pdf at all";
    EXPECT_EQ(count_pages_in_bytes(
                  std::make_shared<const std::vector<std::uint8_t>>(garbage.begin(), garbage.end()),
                  std::nullopt),
              std::nullopt);
    EXPECT_EQ(count_pages_in_bytes(nullptr, std::nullopt), std::nullopt);
    // Half a file: whatever the repair yields, never a failure.
    auto half = std::make_shared<const std::vector<std::uint8_t>>(
        three->begin(), three->begin() + three->size() / 2);
    (void)count_pages_in_bytes(half, std::nullopt);

    if (!test::have_qpdf()) GTEST_SKIP() << "qpdf not installed";
    const SharedBytes locked = test::qpdf_encrypted(three, "user owner 256");
    ASSERT_TRUE(locked);
    EXPECT_EQ(count_pages_in_bytes(locked, std::nullopt), std::nullopt);
    EXPECT_EQ(count_pages_in_bytes(locked, std::string("wrong")), std::nullopt);
    EXPECT_EQ(count_pages_in_bytes(locked, std::string("user")), 3u);
}

TEST(ApplyLayerVisibility, NewListAndNewPoolEachTime) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, test::two_layers());
    OpenDocument& document = *find_document(session, id);
    ASSERT_EQ(document.inspection.layers.size(), 2u);
    EXPECT_TRUE(document.render_options.layer_visibility->empty());

    document.inspection.layers[0].on = false;
    apply_layer_visibility(document);
    const auto first_list = document.render_options.layer_visibility;
    const render::PoolState* first_pool = &document.render_pool->state();
    const render::LayerVisibility expected{{render::LayerId{5, 0}, false},
                                           {render::LayerId{6, 0}, false}};
    EXPECT_EQ(*first_list, expected);

    apply_layer_visibility(document);
    EXPECT_EQ(*document.render_options.layer_visibility, expected);
    EXPECT_NE(document.render_options.layer_visibility, first_list);
    EXPECT_NE(&document.render_pool->state(), first_pool);
    // The list a running worker may still hold is never changed in place.
    EXPECT_EQ(*first_list, expected);
}

}  // namespace
}  // namespace kv::engine
