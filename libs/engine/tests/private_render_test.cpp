#include "engine/private_render.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine_fixture.h"
#include "services_fixture.h"

namespace kv::engine {
namespace {

TEST(PrivateRender, CompareTextsInPageOrderWithUserSpaceBoxes) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, test::lettered_pages());
    const std::vector<TextPiece> pieces = page_texts_for_compare(*find_document(session, id));
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].page, 0u);
    EXPECT_EQ(pieces[0].text, "A");
    EXPECT_EQ(pieces[1].page, 1u);
    EXPECT_EQ(pieces[1].text, "B");
    // The glyph sits on the baseline at (72, 700), y growing upward.
    EXPECT_NEAR(pieces[0].box[0], 72, 2);
    EXPECT_LT(pieces[0].box[1], 701);
    EXPECT_GT(pieces[0].box[3], 710);
}

TEST(PrivateRender, PagesWithoutTextGiveNothing) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, test::three_pages());
    EXPECT_TRUE(page_texts_for_compare(*find_document(session, id)).empty());
}

TEST(PrivateRender, PiecesFollowPageRotation) {
    render::PageText text;
    render::TextChar c;
    c.text = "x";
    c.box = {10, 20, 30, 40};
    text.chars = {c};
    text.line_ids = {0};
    text.space_before = {0};
    render::StructurePage page;
    page.box = {0, 0, 612, 792};
    struct Case {
        std::uint16_t rotation;
        std::array<float, 4> expected;
    };
    const Case cases[] = {
        {0, {10, 752, 30, 772}},
        {90, {20, 10, 40, 30}},
        {180, {582, 20, 602, 40}},
        {270, {572, 762, 592, 782}},
    };
    for (const Case& r : cases) {
        page.rotation = r.rotation;
        page.size =
            r.rotation % 180 == 0 ? std::array<float, 2>{612, 792} : std::array<float, 2>{792, 612};
        const auto pieces = page_text_pieces(text, page, 4);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_EQ(pieces[0].page, 4u);
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(pieces[0].box[k], r.expected[k], 0.01) << r.rotation << " " << k;
    }
}

TEST(PrivateRender, OneWorkerRendersFromSnapshot) {
    DocumentSession session;
    const DocumentId id = test::open_ok(session, test::lettered_pages());
    const RenderSource source = render_source_of(*find_document(session, id));
    ASSERT_EQ(source.page_sizes.size(), 3u);
    EXPECT_EQ(source.page_sizes[0], (std::array<float, 2>{612, 792}));
    render::RenderPool pool = start_private_renderer(source);
    EXPECT_EQ(render::live_render_workers(pool), 1u);
    render::RenderRequest request;
    request.scale = 0.25f;
    render::submit_render_requests(pool, {request});
    std::optional<render::RenderResult> result;
    for (int i = 0; i < 2000 && !result; ++i) {
        result = render::next_render_result(pool);
        if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->error);
    EXPECT_EQ(result->width, 153u);
}

}  // namespace
}  // namespace kv::engine
