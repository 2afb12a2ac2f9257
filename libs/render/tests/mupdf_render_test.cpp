// Our pixels against MuPDF's own command-line renderer at the same scale: the
// interpreter is the same, so any difference is in our matrix, rotation, box
// or tile handling.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "render/page_job.h"
#include "testsupport/files.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

namespace fs = std::filesystem;

struct Image {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

bool have_mutool() {
    return std::system("command -v mutool > /dev/null 2>&1") == 0;
}

// Renders page 1-based `page` of `pdf` with mutool at `dpi` and reads the PPM.
Image mutool_render(const fs::path& pdf, int page, float dpi) {
    const fs::path out =
        fs::temp_directory_path() / ("kv_render_peer_" + std::to_string(::getpid()) + ".ppm");
    std::ostringstream cmd;
    cmd << "mutool draw -q -r " << dpi << " -o '" << out.string() << "' '" << pdf.string() << "' "
        << page << " > /dev/null 2>&1";
    Image image;
    if (std::system(cmd.str().c_str()) != 0) return image;
    std::ifstream in(out, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> image.width >> image.height >> maxval;
    in.get();
    image.rgb.resize(std::size_t{image.width} * image.height * 3);
    in.read(reinterpret_cast<char*>(image.rgb.data()),
            static_cast<std::streamsize>(image.rgb.size()));
    fs::remove(out);
    return image;
}

// Share of pixels of the common area that differ by more than `tolerance`.
double mismatch(const RenderResult& ours, const Image& peer, std::uint32_t ox = 0,
                std::uint32_t oy = 0, int tolerance = 2) {
    std::size_t bad = 0, total = 0;
    for (std::uint32_t y = 0; y < ours.height && y + oy < peer.height; ++y) {
        for (std::uint32_t x = 0; x < ours.width && x + ox < peer.width; ++x) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(
                &ours.pixels[std::size_t{y} * ours.width + x]);
            const auto* q = &peer.rgb[(std::size_t{y + oy} * peer.width + x + ox) * 3];
            ++total;
            for (int c = 0; c < 3; ++c) {
                if (std::abs(int{p[c]} - int{q[c]}) > tolerance) {
                    ++bad;
                    break;
                }
            }
        }
    }
    return total ? static_cast<double>(bad) / static_cast<double>(total) : 1.0;
}

std::string test_page(int rotate) {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /CropBox [20 10 280 190] /Rotate )" +
                                  std::to_string(rotate) + R"(
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
1 0 0 rg 20 10 60 40 re f
0 0 1 rg 220 150 60 40 re f
0 0.6 0 RG 4 w 30 180 m 270 20 l S
BT /F1 24 Tf 0 g 60 90 Td (Kelvora 42) Tj ET
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

fs::path write_temp(const std::string& text, const std::string& name) {
    const fs::path path =
        fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".pdf");
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

TEST(MupdfRender, MatchesPeerForEveryRotation) {
    if (!have_mutool()) GTEST_SKIP() << "mutool is not installed";
    for (int rotate : {0, 90, 180, 270}) {
        const fs::path path = write_temp(test_page(rotate), "kv_render_rot");
        RenderDocument doc = open_render_document(testsupport::read_file_bytes(path), {});
        ASSERT_TRUE(doc.parsed);
        RenderRequest request;
        request.scale = 1.5f;
        const RenderResult ours = render_page(doc, request);
        ASSERT_FALSE(ours.error) << *ours.error;
        const bool quarter = rotate == 90 || rotate == 270;
        EXPECT_EQ(ours.width, quarter ? 270u : 390u) << rotate;
        EXPECT_EQ(ours.height, quarter ? 390u : 270u) << rotate;
        const Image peer = mutool_render(path, 1, 108);
        ASSERT_GT(peer.width, 0u);
        EXPECT_LT(mismatch(ours, peer), 0.002) << "rotation " << rotate;

        // A tile is the same pixels as that part of the whole page, up to the
        // rasteriser's anti-aliasing of edges that the tile border clips; a tile
        // placed one pixel off differs by whole shades along every edge.
        RenderRequest tile = request;
        tile.region = TileRegion{100, 50, 120, 90};
        const RenderResult part = render_page(doc, tile);
        ASSERT_FALSE(part.error);
        EXPECT_EQ(part.width, 120u);
        EXPECT_LT(mismatch(part, peer, 100, 50, 12), 0.002) << "tile, rotation " << rotate;
        fs::remove(path);
    }
}

TEST(MupdfRender, MatchesPeerOnRealFiles) {
    const fs::path dir = fs::path(KV_TESTDATA_DIR) / "pdf20examples";
    if (!fs::exists(dir)) GTEST_SKIP() << "public test files are not present";
    if (!have_mutool()) GTEST_SKIP() << "mutool is not installed";
    for (const char* name : {"Simple PDF 2.0 file.pdf", "PDF 2.0 image with BPC.pdf",
                             "PDF 2.0 UTF-8 string and annotation.pdf"}) {
        const fs::path path = dir / name;
        RenderDocument doc = open_render_document(testsupport::read_file_bytes(path), {});
        ASSERT_TRUE(doc.parsed) << name;
        RenderRequest request;
        request.scale = 1.0f;
        const RenderResult ours = render_page(doc, request);
        ASSERT_FALSE(ours.error) << name << ": " << *ours.error;
        const Image peer = mutool_render(path, 1, 72);
        ASSERT_GT(peer.width, 0u) << name;
        EXPECT_LT(mismatch(ours, peer), 0.002) << name;
    }
}

TEST(MupdfRender, ReadingColoursRecolourTextAndBackground) {
    const fs::path path = write_temp(test_page(0), "kv_render_reading");
    RenderOptions options;
    options.colour_setting =
        pack_colour_setting(*parse_page_colour_mode("yellow-on-black", {}, {}, {}, {}));
    RenderDocument doc = open_render_document(testsupport::read_file_bytes(path), options);
    RenderRequest request;
    const RenderResult result = render_page(doc, request);
    ASSERT_FALSE(result.error);
    std::size_t yellow = 0, white = 0;
    for (std::uint32_t px : result.pixels) {
        const auto* p = reinterpret_cast<const std::uint8_t*>(&px);
        if (p[0] == 255 && p[1] == 255 && p[2] == 0) ++yellow;
        if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
    }
    const auto* corner =
        reinterpret_cast<const std::uint8_t*>(&result.pixels[std::size_t{result.width} * 40 + 120]);
    EXPECT_EQ(corner[0], 0);  // background black
    EXPECT_EQ(corner[3], 255);
    EXPECT_GT(yellow, 500u);  // text, line art and the filled boxes
    EXPECT_EQ(white, 0u);
    fs::remove(path);
}

// Boxes and rotation inherited through two levels of the tree, one page
// overriding them; the one-page parse must size and draw each page exactly
// as the whole walk does.
TEST(MupdfRender, OnePageParseMatchesTheWholeWalk) {
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>([] {
        const std::string text = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 6 0 R] /Count 3 /MediaBox [0 0 300 200] /Rotate 90 >> endobj
3 0 obj << /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 2 /CropBox [10 10 250 150] >> endobj
4 0 obj << /Type /Page /Parent 3 0 R /Contents 7 0 R >> endobj
5 0 obj << /Type /Page /Parent 3 0 R /Contents 7 0 R /Rotate 0 /UserUnit 2 >> endobj
6 0 obj << /Type /Page /Parent 2 0 R /Contents 7 0 R /MediaBox [0 0 100 400] >> endobj
7 0 obj << /Length {{length}} >> stream
1 0 0 rg 20 20 60 40 re f
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                     .text;
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    RenderDocument whole = open_render_document(bytes, {});
    ASSERT_TRUE(whole.parsed);
    ASSERT_EQ(whole.parsed->page_count(), 3u);
    for (std::uint64_t page : {0u, 1u, 2u, 3u}) {
        RenderDocument one = open_render_document_for_page(bytes, {}, page);
        ASSERT_TRUE(one.parsed) << page;
        EXPECT_EQ(one.parsed->page_count(), 3u);
        RenderRequest request;
        request.page = page;
        request.scale = 0.5f;
        const RenderResult expected = render_page(whole, request);
        const RenderResult got = render_page(one, request);
        EXPECT_EQ(got.error, expected.error) << page;
        EXPECT_EQ(got.width, expected.width) << page;
        EXPECT_EQ(got.height, expected.height) << page;
        EXPECT_TRUE(got.pixels == expected.pixels) << page;
        if (page == 3) {
            EXPECT_EQ(got.error, std::optional<std::string>("page 4 does not exist"));
        }
    }
}

// Files whose pages the object layer finds but MuPDF's own parse does not (a
// repaired catalog-less file, a cycle, a tree deeper than MuPDF follows) are
// drawn from the object layer's rewrite; a page listed twice draws twice.
TEST(MupdfRender, InterpreterReadsWhatTheObjectLayerReads) {
    const auto shared = [](const std::string& text) {
        return std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end());
    };
    const std::string content = "1 0 0 rg 20 20 60 40 re f";
    const std::string lost_catalog =
        "%PDF-1.7\n3 0 obj << /Type /Page /MediaBox [0 0 100 100] /Contents 4 0 R >> endobj\n"
        "4 0 obj << /Length " +
        std::to_string(content.size()) + " >> stream\n" + content + "\nendstream endobj\n%%EOF\n";
    const std::string repeated = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 3 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
1 0 0 rg 20 20 60 40 re f
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                     .text;
    // A kid pointing back at the root: MuPDF's walk stops there at page 2.
    const std::string cycle = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
1 0 0 rg 20 20 60 40 re f
endstream
endobj
5 0 obj << /Type /Pages /Parent 2 0 R /Kids [2 0 R 3 0 R] /Count 1 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                  .text;
    // A page under 150 nested /Pages nodes: deeper than MuPDF follows /Parent.
    std::string deep_layout =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 10 0 R >> endobj\n"
        "4 0 obj << /Length {{length}} >> stream\n1 0 0 rg 20 20 60 40 re f\nendstream\nendobj\n";
    for (int i = 0; i < 150; ++i) {
        deep_layout += std::to_string(10 + i) + " 0 obj << /Type /Pages /Kids [" +
                       std::to_string(11 + i) + " 0 R] /Count 1" +
                       (i > 0 ? " /Parent " + std::to_string(9 + i) + " 0 R" : "") + " >> endobj\n";
    }
    deep_layout +=
        "160 0 obj << /Type /Page /Parent 159 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
        ">> endobj\n{{xref}}\ntrailer << /Size {{size}} /Root 1 0 R >>\n{{startxref}}";
    const std::string deep = testsupport::build_pdf(deep_layout).text;
    for (const auto& [text, pages] : {std::pair{lost_catalog, 1u}, std::pair{repeated, 2u},
                                      std::pair{cycle, 2u}, std::pair{deep, 1u}}) {
        const auto bytes = shared(text);
        RenderDocument whole = open_render_document(bytes, {});
        ASSERT_TRUE(whole.parsed);
        ASSERT_EQ(whole.parsed->page_count(), pages);
        for (std::uint64_t page = 0; page < pages; ++page) {
            RenderDocument one = open_render_document_for_page(bytes, {}, page);
            ASSERT_TRUE(one.parsed);
            RenderRequest request;
            request.page = page;
            request.scale = 1.0f;
            for (RenderDocument* document : {&whole, &one}) {
                const RenderResult got = render_page(*document, request);
                ASSERT_FALSE(got.error) << *got.error;
                ASSERT_EQ(got.width, 100u);
                // The red box covers the middle of the page (y flipped).
                const auto* middle = reinterpret_cast<const std::uint8_t*>(
                    &got.pixels[std::size_t{60} * got.width + 50]);
                EXPECT_EQ(middle[0], 255) << page;
                EXPECT_EQ(middle[1], 0) << page;
            }
        }
    }
}

// A JBIG2 stream of a few dozen bytes declaring a 40,000 × 40,000 region:
// decoding it would take gigabytes and many seconds in one call that cancelling
// cannot stop. It is left out with a decode-limit note, and the page draws.
TEST(MupdfRender, ImagesPastTheDecodeBudgetAreLeftOut) {
    const auto be32 = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 8), static_cast<char>(v)};
    };
    constexpr std::uint32_t kSide = 40000;
    const auto segment = [&](std::uint32_t number, char type, const std::string& data) {
        return be32(number) + std::string{type, 0, 1} +
               be32(static_cast<std::uint32_t>(data.size())) + data;
    };
    const std::string page_info =
        be32(kSide) + be32(kSide) + be32(0) + be32(0) + std::string(3, '\0');
    const std::string region =
        be32(kSide) + be32(kSide) + be32(0) + be32(0) + std::string(2, '\0') +
        std::string("\x03\xFF\xFD\xFF\x02\xFE\xFE\xFE", 8) + std::string(16, '\0');
    const std::string jbig2 = segment(0, 48, page_info) + segment(1, 38, region);
    const std::string content = "q 100 0 0 100 0 0 cm /Im Do Q 0 0 1 rg 0 0 10 10 re f";
    std::string text =
        "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
        "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
        "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R "
        "/Resources << /XObject << /Im 5 0 R >> >> >> endobj\n";
    text += "4 0 obj << /Length " + std::to_string(content.size()) + " >> stream\n" + content +
            "\nendstream endobj\n";
    text +=
        "5 0 obj << /Type /XObject /Subtype /Image /Width 40000 /Height 40000 "
        "/BitsPerComponent 1 /ColorSpace /DeviceGray /Filter /JBIG2Decode /Length " +
        std::to_string(jbig2.size()) + " >> stream\n" + jbig2 + "\nendstream endobj\n%%EOF\n";
    RenderDocument document = open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(text.begin(), text.end()), {});
    ASSERT_TRUE(document.parsed);
    RenderRequest request;
    request.scale = 1.0f;
    const RenderResult result = render_page(document, request);
    ASSERT_FALSE(result.error) << *result.error;
    EXPECT_EQ(result.notes[JobNotes::kDecodeLimitKind], 1u);
    // The blue square after the image is drawn (bottom left, y flipped).
    const auto* corner =
        reinterpret_cast<const std::uint8_t*>(&result.pixels[std::size_t{95} * result.width + 5]);
    EXPECT_EQ(corner[2], 255);
    EXPECT_EQ(corner[0], 0);
}

TEST(MupdfRender, UnreadableAndLockedFiles) {
    RenderDocument junk =
        open_render_document(std::make_shared<const std::vector<std::uint8_t>>(10, 'x'), {});
    EXPECT_FALSE(junk.parsed);
    EXPECT_EQ(*render_page(junk, RenderRequest{}).error, "the document could not be parsed");
}

}  // namespace
}  // namespace kv::render
