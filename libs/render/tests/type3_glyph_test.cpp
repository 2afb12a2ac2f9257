// Type 3 glyphs whose font matrix makes them far larger than their font size:
// MuPDF would rasterise each whole, whatever the tile, so they are run as
// procedures clipped to the tile, in the text's colour when uncoloured, and a
// clip by them becomes a clip to their box.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "render/page_job.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

// Glyph a is uncoloured (d1) and takes the text's colour; glyph b sets its
// own blue (d0). At 100 pt with a font matrix of 100 each glyph is 7,500,000
// pt wide: whole, far more pixels than memory holds even at scale 1. Pages:
// a filled in red, b filled, a stroked in green, a as a clip for a yellow
// fill.
std::string huge_type3_pdf() {
    return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R 5 0 R 6 0 R] /Count 4
  /MediaBox [0 0 200 200] /Resources << /Font << /F1 7 0 R >> >> >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /Contents 10 0 R >> endobj
4 0 obj << /Type /Page /Parent 2 0 R /Contents 11 0 R >> endobj
5 0 obj << /Type /Page /Parent 2 0 R /Contents 12 0 R >> endobj
6 0 obj << /Type /Page /Parent 2 0 R /Contents 13 0 R >> endobj
7 0 obj << /Type /Font /Subtype /Type3 /FontBBox [0 0 750 750] /FontMatrix [100 0 0 100 0 0]
  /CharProcs << /sq 8 0 R /bsq 9 0 R >> /Encoding << /Type /Encoding /Differences [97 /sq /bsq] >>
  /FirstChar 97 /LastChar 98 /Widths [750 750] /Resources << >> >> endobj
8 0 obj << /Length {{length}} >> stream
750 0 0 0 750 750 d1 0 0 750 750 re f
endstream
endobj
9 0 obj << /Length {{length}} >> stream
750 0 d0 0 0 1 rg 0 0 750 750 re f
endstream
endobj
10 0 obj << /Length {{length}} >> stream
BT 1 0 0 rg /F1 100 Tf 0 0 Td (a) Tj ET
endstream
endobj
11 0 obj << /Length {{length}} >> stream
BT 1 0 0 rg /F1 100 Tf 0 0 Td (b) Tj ET
endstream
endobj
12 0 obj << /Length {{length}} >> stream
BT 1 Tr 1 0 0 rg 0 1 0 RG /F1 100 Tf 0 0 Td (a) Tj ET
endstream
endobj
13 0 obj << /Length {{length}} >> stream
BT 7 Tr /F1 100 Tf 0 0 Td (a) Tj ET 1 1 0 rg 0 0 200 200 re f
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
        .text;
}

TEST(Type3Glyphs, OversizedGlyphsAreDrawnWithinTheTile) {
    const std::string pdf = huge_type3_pdf();
    RenderDocument doc = open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end()), RenderOptions{});
    ASSERT_TRUE(doc.parsed);
    struct Case {
        std::uint64_t page;
        std::array<std::uint8_t, 3> rgb;
    };
    const Case cases[] = {
        {0, {255, 0, 0}},    // uncoloured glyph in the fill colour
        {1, {0, 0, 255}},    // coloured glyph in its own colour
        {2, {0, 255, 0}},    // stroked: the stroke colour
        {3, {255, 255, 0}},  // clip: the fill after it shows through
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        RenderRequest request;
        request.page = c.page;
        request.region = TileRegion{16, 16, 32, 32};
        const RenderResult result = render_page(doc, request);
        ASSERT_FALSE(result.error) << *result.error;
        ASSERT_EQ(result.pixels.size(), 32u * 32u);
        const auto* p = reinterpret_cast<const std::uint8_t*>(&result.pixels[16 * 32 + 16]);
        EXPECT_EQ(p[0], c.rgb[0]);
        EXPECT_EQ(p[1], c.rgb[1]);
        EXPECT_EQ(p[2], c.rgb[2]);
    }
}

}  // namespace
}  // namespace kv::render
