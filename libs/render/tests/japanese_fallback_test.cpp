#include "render/japanese_fallback.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "render/page_job.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

// The face catalogue finds its programs in the build tree's data folder.
const bool kDataDirSet = [] {
    ::setenv("KV_DATA_DIR", KV_BINARY_DIR "/data", 0);
    return true;
}();

JapaneseFaceList sample_faces(bool with_bold_gothic) {
    JapaneseFaceList list;
    list.faces.push_back({"BIZ UDPGothic", "Regular", nullptr});
    if (with_bold_gothic) list.faces.push_back({"BIZ UDPGothic", "Bold", nullptr});
    list.faces.push_back({"BIZ UDMincho", "Regular", nullptr});
    list.first_japanese = list.faces.size() - 1;
    return list;
}

std::string chosen(const FontRequest& request, const JapaneseFaceList& list) {
    const auto index = japanese_font_fallback(request, list);
    if (!index) return "wrapped";
    return list.faces[*index].family + " " + list.faces[*index].style;
}

FontRequest japanese(std::optional<std::string> name, std::uint32_t weight = 400,
                     bool serif = false, bool bold = false) {
    FontRequest r;
    r.collection = CharacterCollection::Japanese;
    r.name = std::move(name);
    r.weight = weight;
    r.serif = serif;
    r.bold = bold;
    return r;
}

TEST(JapaneseFallback, ChoosesMinchoOrGothic) {
    const JapaneseFaceList faces = sample_faces(true);
    FontRequest other = japanese("Ryumin-Light");
    other.collection = CharacterCollection::Other;
    FontRequest standard = japanese("Ryumin-Light");
    standard.kind = FontRequestKind::Standard;
    struct Case {
        FontRequest request;
        const char* face;
    } cases[] = {
        {japanese("Ryumin-Light", 700), "BIZ UDMincho Regular"},
        {japanese("GothicBBB-Medium", 500), "BIZ UDPGothic Regular"},
        {japanese("GothicBBB-Medium", 500, false, true), "BIZ UDPGothic Bold"},
        {japanese(std::nullopt), "BIZ UDPGothic Regular"},
        {japanese(std::nullopt, 400, true), "BIZ UDMincho Regular"},
        {japanese("KozGoPro-Regular", 400, true), "BIZ UDPGothic Regular"},
        {other, "wrapped"},
        {standard, "wrapped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosen(c.request, faces), c.face) << c.request.name.value_or("-");
}

TEST(JapaneseFallback, MissingFacesFallBack) {
    EXPECT_EQ(chosen(japanese("Gothic", 700), sample_faces(false)), "BIZ UDPGothic Regular");
    EXPECT_EQ(chosen(japanese("Gothic"), JapaneseFaceList{}), "wrapped");
    EXPECT_EQ(chosen(japanese("Mincho"), JapaneseFaceList{}), "wrapped");
}

std::vector<std::uint32_t> render_japanese(const std::string& base_font) {
    const std::string pdf = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 200 60]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT /F1 40 Tf 10 12 Td <3042304430463048> Tj ET
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type0 /BaseFont /)" +
                                                   base_font + R"( /Encoding /UniJIS-UCS2-H
  /DescendantFonts [6 0 R] >> endobj
6 0 obj << /Type /Font /Subtype /CIDFontType0 /BaseFont /)" +
                                                   base_font + R"(
  /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 4 >> /FontDescriptor 7 0 R >> endobj
7 0 obj << /Type /FontDescriptor /FontName /)" + base_font +
                                                   R"( /Flags 4 /FontBBox [0 -200 1000 900]
  /ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 700 /StemV 80 >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                                .text;
    RenderDocument doc = open_render_document(
        std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end()), {});
    RenderRequest request;
    request.scale = 2;
    RenderResult result = render_page(doc, request);
    EXPECT_FALSE(result.error);
    return result.pixels;
}

std::size_t ink(const std::vector<std::uint32_t>& pixels) {
    std::size_t n = 0;
    for (std::uint32_t p : pixels) n += (p & 0xff) < 128;
    return n;
}

TEST(JapaneseFallback, NonEmbeddedJapaneseFontsUseCatalogueFaces) {
    ASSERT_TRUE(kDataDirSet);
    const JapaneseFaceList catalogue = catalogue_japanese_faces();
    if (catalogue.faces.empty())
        GTEST_SKIP() << "the face catalogue has no Japanese faces in this build";
    const auto mincho = render_japanese("Ryumin-Light");
    const auto gothic = render_japanese("GothicBBB-Medium");
    EXPECT_GT(ink(mincho), 200u);
    EXPECT_GT(ink(gothic), 200u);
    // Two different faces: the interpreter's single generic fallback would draw
    // both alike.
    EXPECT_NE(mincho, gothic);
}

}  // namespace
}  // namespace kv::render
