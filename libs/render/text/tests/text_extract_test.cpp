// The page text of hand-written pages run through the real interpreter.

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "render/page_job.h"
#include "render/text/text_query.h"
#include "render/text/text_search.h"
#include "testsupport/page_text.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

std::string one_page(const std::string& content, const std::string& page_extra = "") {
  return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] )" + page_extra + R"(
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
)" + content + R"(
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
      .text;
}

SharedPageText extract(const std::string& pdf, std::uint64_t page = 0, std::string* error = nullptr) {
  return testsupport::extract_page_text(pdf, page, error);
}

std::string all_text(const PageText& p) { return char_range_text(p, 0, p.chars.size()); }

TEST(TextExtraction, LinesWordsBoxesAndPageSize) {
  auto text = extract(one_page("BT /F1 12 Tf 72 720 Td (Hello world) Tj 0 -14 Td (second line) Tj ET"));
  ASSERT_TRUE(text);
  EXPECT_EQ(all_text(*text), "Hello world\nsecond line");
  EXPECT_FLOAT_EQ(text->width, 612);
  EXPECT_FLOAT_EQ(text->height, 792);
  const TextChar& h = text->chars[0];
  EXPECT_NEAR(h.box.x0, 72, 0.01);
  EXPECT_NEAR(h.box.y1, 792 - 720 + 0.2 * 12, 0.01);  // descender below the baseline
  EXPECT_FLOAT_EQ(h.dir[0], 1);
  EXPECT_EQ(text->line_ids.size(), text->chars.size());
  EXPECT_EQ(text->line_ids.back(), 1u);
}

TEST(TextExtraction, RenderModesReportEachGlyphOnce) {
  // Fill and stroke (2) and invisible (3) text count once; clip-only (7) not at all.
  auto text = extract(one_page("BT /F1 12 Tf 72 720 Td 2 Tr (AB) Tj 3 Tr ( CD) Tj 7 Tr ( EF) Tj ET"));
  ASSERT_TRUE(text);
  EXPECT_EQ(all_text(*text), "AB CD");
  // Fill and clip (4) counts once.
  text = extract(one_page("BT /F1 12 Tf 72 720 Td 4 Tr (GH) Tj ET"));
  ASSERT_TRUE(text);
  EXPECT_EQ(all_text(*text), "GH");
}

TEST(TextExtraction, PatternFilledTextIsText) {
  // The interpreter shows text filled or stroked with a pattern as a clip.
  const std::string pdf = testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> /Pattern << /P0 6 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
BT /Pattern cs /P0 scn /F1 12 Tf 72 720 Td (Filled) Tj /Pattern CS /P0 SCN 1 Tr ( stroked) Tj
7 Tr ( clip) Tj ET
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
6 0 obj << /PatternType 2 /Shading << /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0]
  /Function << /FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >> >> endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
                              .text;
  auto text = extract(pdf);
  ASSERT_TRUE(text);
  EXPECT_EQ(all_text(*text), "Filled stroked");
}

TEST(TextExtraction, ActualTextReplacesItsGlyphs) {
  auto text = extract(one_page(
      "BT /F1 12 Tf 72 720 Td (x) Tj /Span << /ActualText (fi) >> BDC (\\256) Tj EMC (ne) Tj ET"));
  ASSERT_TRUE(text);
  EXPECT_EQ(all_text(*text), "xfine");
  // A span whose text is only a line feed drops its glyphs.
  auto gone = extract(one_page("BT /F1 12 Tf 72 720 Td (a) Tj /Span << /ActualText (\\n) >> BDC (zz) Tj EMC ET"));
  ASSERT_TRUE(gone);
  EXPECT_EQ(all_text(*gone), "a");
}

TEST(TextExtraction, RotatedPageVerticalAndDiagonalText) {
  auto rotated = extract(one_page("BT /F1 12 Tf 72 720 Td (Up) Tj ET", "/Rotate 90"));
  ASSERT_TRUE(rotated);
  EXPECT_FLOAT_EQ(rotated->width, 792);
  EXPECT_FLOAT_EQ(rotated->height, 612);
  for (const auto& c : rotated->chars) {
    EXPECT_GE(c.box.x0, 0);
    EXPECT_LE(c.box.x1, 792);
    EXPECT_LE(c.box.y1, 612);
  }
  // A label reading bottom to top beside horizontal text, and a line at 30 degrees.
  auto mixed = extract(one_page("BT /F1 12 Tf 100 700 Td (Across) Tj ET "
                                "BT /F1 12 Tf 0 1 -1 0 50 500 Tm (Label) Tj ET "
                                "BT /F1 12 Tf 0.866 0.5 -0.5 0.866 100 300 Tm (Slanted) Tj ET"));
  ASSERT_TRUE(mixed);
  std::string all = all_text(*mixed);
  EXPECT_NE(all.find("Across"), std::string::npos);
  EXPECT_NE(all.find("Label"), std::string::npos);
  EXPECT_NE(all.find("Slanted"), std::string::npos);
  EXPECT_EQ(find_text_matches(*mixed, "slanted", {}).size(), 1u);
}

TEST(TextExtraction, PageWithoutTextAndMissingPage) {
  auto empty = extract(one_page("0 0 1 rg 10 10 50 50 re f"));
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->chars.empty());
  EXPECT_TRUE(empty->line_ids.empty());
  EXPECT_FLOAT_EQ(empty->width, 612);
  std::string error;
  EXPECT_FALSE(extract(one_page(""), 1, &error));
  EXPECT_EQ(error, "page 2 does not exist");
}

TEST(TextExtraction, DebugLinesWhenVariableIsSet) {
  ::setenv("ORVANE_TEXT_DEBUG", "", 1);
  testing::internal::CaptureStderr();
  auto text = extract(one_page("BT /F1 10 Tf 72 720 Td (Q) Tj ET"));
  std::string err = testing::internal::GetCapturedStderr();
  ::unsetenv("ORVANE_TEXT_DEBUG");
  ASSERT_TRUE(text);
  EXPECT_NE(err.find("ol \"Q\" transform=[1.0, 0.0, 0.0, -1.0, 0.0, 792.0] glyph_transform="), std::string::npos)
      << err;
  testing::internal::CaptureStderr();
  extract(one_page("BT /F1 10 Tf 72 720 Td (Q) Tj ET"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
}  // namespace kv::render
