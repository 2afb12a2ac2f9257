// The pool and the page jobs on the real interpreter: several workers on one
// document, layer visibility, and time limits that stop MuPDF mid-page.

#include <gtest/gtest.h>

#include <thread>

#include "render/page_job.h"
#include "render/render_pool.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

using namespace std::chrono_literals;

SharedBytes as_bytes(const std::string& text) {
    return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
}

SharedBytes pages_pdf(int count, const std::string& content) {
    std::string objects;
    std::string kids;
    for (int i = 0; i < count; ++i) {
        const int page = 10 + 2 * i;
        kids += std::to_string(page) + " 0 R ";
        objects += std::to_string(page) + " 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 " +
                   std::to_string(100 + i) + " 100] /Contents " + std::to_string(page + 1) +
                   " 0 R >> endobj\n" + std::to_string(page + 1) +
                   " 0 obj << /Length {{length}} >> stream\n" + content + "\nendstream\nendobj\n";
    }
    return as_bytes(testsupport::build_pdf(
                        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                        "2 0 obj << /Type /Pages /Kids [" +
                        kids + "] /Count " + std::to_string(count) + " >> endobj\n" + objects +
                        "{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}")
                        .text);
}

TEST(MupdfPool, WorkersRenderEveryPageLikeTheOwnersThread) {
    const SharedBytes bytes =
        pages_pdf(12, "0 0 1 rg 10 10 50 50 re f 1 0 0 RG 3 w 0 0 m 90 90 l S");
    RenderDocument reference = open_render_document(bytes, {});
    RenderPool pool = start_render_pool(bytes, 4, {}, false);
    std::vector<RenderRequest> list;
    for (std::uint64_t p = 0; p < 12; ++p) {
        RenderRequest r;
        r.page = p;
        r.scale = 2;
        list.push_back(r);
    }
    submit_render_requests(pool, list);
    std::size_t received = 0;
    const auto deadline = Clock::now() + 30s;
    while (received < list.size() && Clock::now() < deadline) {
        auto result = next_render_result(pool);
        if (!result) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        ++received;
        ASSERT_FALSE(result->error) << *result->error;
        EXPECT_EQ(result->width, 2 * (100 + result->request.page));
        const RenderResult expected = render_page(reference, result->request);
        EXPECT_EQ(result->pixels, expected.pixels) << "page " << result->request.page;
    }
    EXPECT_EQ(received, list.size());
}

TEST(MupdfPool, OverrunningPagesAreStoppedAndAnswered) {
    // Thousands of fills of the whole page at a large scale: seconds of work
    // that only the interpreter's abort can cut short.
    std::string content;
    for (int i = 0; i < 4000; ++i) content += "0.5 g 0 0 100 100 re f\n";
    const SharedBytes bytes = pages_pdf(1, content);
    RenderPool pool = start_render_pool(bytes, 1, {}, false);
    set_render_time_limit(pool, 200ms);
    RenderRequest request;
    request.scale = 30;
    submit_render_requests(pool, {request});
    std::optional<RenderResult> result;
    const auto deadline = Clock::now() + 60s;
    while (!result && Clock::now() < deadline) {
        result = next_render_result(pool);
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(result && result->error);
    EXPECT_EQ(*result->error,
              "page 1 took longer than 1 s and was skipped; the page may be damaged or extremely "
              "complex");
    auto workers = shutdown_render_pool(std::move(pool));
    const auto stop_deadline = Clock::now() + 5s;
    while (!workers.empty() && Clock::now() < stop_deadline) {
        reap_finished_workers(workers);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(workers.empty()) << "abandoned workers kept drawing";
}

TEST(MupdfPool, EncryptedFilesOpenWithTheirPassword) {
    if (std::system("command -v qpdf > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "qpdf is not installed";
    const SharedBytes plain = pages_pdf(1, "0 0 1 rg 0 0 50 50 re f");
    const std::string dir = ::testing::TempDir();
    const std::string in = dir + "kv_render_plain.pdf", out = dir + "kv_render_locked.pdf";
    {
        std::FILE* f = std::fopen(in.c_str(), "wb");
        std::fwrite(plain->data(), 1, plain->size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(std::system(("qpdf --encrypt user owner 256 -- " + in + " " + out).c_str()), 0);
    std::FILE* f = std::fopen(out.c_str(), "rb");
    std::vector<std::uint8_t> locked;
    for (int c; (c = std::fgetc(f)) != EOF;) locked.push_back(static_cast<std::uint8_t>(c));
    std::fclose(f);
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(locked));

    auto render_with = [&](const char* password) {
        RenderOptions options;
        if (password) options.password = std::make_shared<const std::string>(password);
        RenderDocument doc = open_render_document(bytes, options);
        return render_page(doc, RenderRequest{});
    };
    const RenderResult opened = render_with("user");
    ASSERT_FALSE(opened.error) << *opened.error;
    EXPECT_EQ(opened.pixels[90 * 100 + 10], 0xffff0000u);  // blue, in the lower left
    for (const char* wrong : {static_cast<const char*>(nullptr), "nope"}) {
        const RenderResult refused = render_with(wrong);
        ASSERT_TRUE(refused.error);
        EXPECT_EQ(*refused.error, "the document could not be parsed");
    }
}

TEST(MupdfPool, LayerVisibilityFollowsTheOptions) {
    const std::string pdf = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R /OCProperties << /OCGs [5 0 R 6 0 R] /D << /ON [5 0 R] /OFF [6 0 R] >> >> >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50]
  /Resources << /Properties << /a 5 0 R /b 6 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
/OC /a BDC 0 0 1 rg 0 0 50 50 re f EMC
/OC /b BDC 1 0 0 rg 50 0 50 50 re f EMC
endstream
endobj
5 0 obj << /Type /OCG /Name (Blue) >> endobj
6 0 obj << /Type /OCG /Name (Red) >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    auto colours = [&](const LayerVisibility& layers) {
        RenderOptions options;
        options.layer_visibility = std::make_shared<const LayerVisibility>(layers);
        RenderDocument doc = open_render_document(as_bytes(pdf), options);
        const RenderResult r = render_page(doc, RenderRequest{});
        EXPECT_FALSE(r.error);
        return std::pair{r.pixels[25 * 100 + 25], r.pixels[25 * 100 + 75]};
    };
    const std::uint32_t white = 0xffffffff, blue = 0xffff0000, red = 0xff0000ff;
    EXPECT_EQ(colours({}), std::pair(blue, white));
    EXPECT_EQ(colours({{LayerId{5, 0}, false}, {LayerId{6, 0}, true}}), std::pair(white, red));
    EXPECT_EQ(colours({{LayerId{6, 0}, true}}), std::pair(blue, red));
}

TEST(MupdfPool, CommentsCanBeHidden) {
    const std::string pdf = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Annots [4 0 R] >> endobj
4 0 obj << /Type /Annot /Subtype /Square /Rect [10 10 90 90] /C [0 1 0] /IC [0 1 0] /BS << /W 2 >> >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    auto centre = [&](bool hide) {
        RenderOptions options;
        options.hide_comments = hide;
        RenderDocument doc = open_render_document(as_bytes(pdf), options);
        const RenderResult r = render_page(doc, RenderRequest{});
        EXPECT_FALSE(r.error);
        return r.pixels[50 * 100 + 50];
    };
    EXPECT_NE(centre(false), 0xffffffffu);
    EXPECT_EQ(centre(true), 0xffffffffu);
}

}  // namespace
}  // namespace kv::render
