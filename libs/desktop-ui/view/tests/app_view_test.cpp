// The view against a real document and its real render pool: frames demand
// the visible page and its text until both are in the cache.

#include "desktop-ui/view/app_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop-ui/view/render_demands.h"
#include "desktop-ui/view/tests/fake_texture_manager.h"
#include "desktop-ui/view/view_layout.h"
#include "testsupport/pdf_builder.h"

namespace desktop_ui::view {
namespace {

kv::engine::SharedBytes three_pages() {
    auto pdf = kv::testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 /MediaBox [0 0 200 100] >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 6 0 R /Resources << /Font << /F1 7 0 R >> >> >> endobj
4 0 obj << /Type /Page /Parent 2 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 300] /Rotate 90 >> endobj
6 0 obj << /Length {{length}} >> stream
BT /F1 12 Tf 10 50 Td (Hello) Tj ET
endstream endobj
7 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})");
    return std::make_shared<const std::vector<std::uint8_t>>(pdf.bytes());
}

TEST(AppViewTest, ARealPoolFillsTheVisiblePageAndItsText) {
    AppState state;
    kv::engine::DocumentSession session;
    auto opened = kv::engine::load_open_document(kv::engine::make_load_context(session), "t.pdf",
                                                 std::nullopt, three_pages(), std::nullopt);
    ASSERT_TRUE(opened);
    AppDocument document;
    document.id = allocate_doc_id(state);
    document.doc = std::move(*opened);
    state.documents.push_back(std::move(document));

    const auto pages = view_pages(state.documents[0]);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].rotation, 90);
    EXPECT_FLOAT_EQ(pages[2].width, 300);  // displayed size: turned

    state.settings.default_zoom = ZoomChoice{ZoomFit::Fixed, 1.5f};
    state.tabs.push_back(
        new_document_view(state.documents[0].id, pages, default_view(state.settings)));
    state.active_tab = 0;
    DocView& view = state.tabs[0];
    EXPECT_EQ(view.zoom, 1.5f);
    EXPECT_EQ(view.fit_mode, FitMode::None);

    auto manager = std::make_shared<testing::FakeTextureManager>();
    IntakeContext context{manager};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        update_render_scale(view, 1.0f, 0.0);
        DemandFrame frame;
        frame.visible_pages = {0};
        frame.canvas_demands = whole_page_demands(view, frame.visible_pages);
        fill_render_demands(view, frame);
        const auto outcome = render_pump(state, 1.0f, context);
        if (view.page_images.count(0) && view.page_texts.count(0) && !outcome.repaint_after) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(view.page_images.count(0));
    const CachedImage& image = view.page_images.at(0);
    EXPECT_EQ(image.width, 400u);  // 200 points × 1.5 × 4/3
    EXPECT_EQ(image.height, 200u);
    EXPECT_EQ(image.key, view.render_scale_key);
    ASSERT_TRUE(view.page_texts.at(0));
    EXPECT_FALSE(view.page_texts.at(0)->chars.empty());
    EXPECT_TRUE(view.pending_requests.empty());
    EXPECT_EQ(manager->live.size(), 1u);
}

}  // namespace
}  // namespace desktop_ui::view
