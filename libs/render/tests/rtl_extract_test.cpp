// Right-to-left pages through the real interpreter: an embedded Arabic font
// drawn in visual order comes out in logical order, with the glyph texts
// taken from the font program when the PDF gives none.

#include <algorithm>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <hb.h>

#include "fonts/opentype.h"
#include "render/layout_text.h"
#include "render/page_job.h"
#include "render/text_query.h"
#include "testsupport/pdf_builder.h"

namespace kv::render {
namespace {

constexpr const char* kAmiri = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";

std::string read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A page drawing `visual` (left to right, one isolated glyph per code point,
// a blank code point as a gap; kRawGlyph + g draws glyph g itself) with the
// embedded font and no ToUnicode.
constexpr char32_t kRawGlyph = 0xF0000;
std::string arabic_page(const std::string& program, const std::u32string& visual, std::string* error) {
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(program.data()), program.size());
  auto font = fonts::OpenFont::open(bytes);
  if (!font) {
    *error = "font does not open";
    return {};
  }
  std::string content = "BT /F1 20 Tf 100 700 Td [";
  for (char32_t c : visual) {
    if (c == U' ') {
      content += " -500 ";
      continue;
    }
    auto g = c >= kRawGlyph ? std::optional<std::uint32_t>(c - kRawGlyph) : font->glyph_for(c);
    if (!g) {
      *error = "font lacks a letter";
      return {};
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "<%04X>", static_cast<unsigned>(*g));
    content += hex;
  }
  content += "] TJ ET";
  return testsupport::build_pdf(R"(%PDF-1.7
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj
3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]
  /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >> endobj
4 0 obj << /Length {{length}} >> stream
)" + content + R"(
endstream
endobj
5 0 obj << /Type /Font /Subtype /Type0 /BaseFont /Amiri /Encoding /Identity-H /DescendantFonts [6 0 R] >> endobj
6 0 obj << /Type /Font /Subtype /CIDFontType2 /BaseFont /Amiri /CIDToGIDMap /Identity
  /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /DW 500 /FontDescriptor 7 0 R >> endobj
7 0 obj << /Type /FontDescriptor /FontName /Amiri /Flags 4 /FontBBox [0 -500 1000 1000] /ItalicAngle 0
  /Ascent 1000 /Descent -500 /CapHeight 700 /StemV 80 /FontFile2 8 0 R >> endobj
8 0 obj << /Length )" + std::to_string(program.size()) + R"( >> stream
)" + program + R"(
endstream
endobj
{{xref}}
trailer << /Size {{size}} /Root 1 0 R >>
{{startxref}})")
      .text;
}

SharedPageText extract(const std::string& pdf) {
  auto bytes = std::make_shared<const std::vector<std::uint8_t>>(pdf.begin(), pdf.end());
  RenderDocument doc = open_render_document(bytes, {});
  RenderRequest request;
  request.page = 0;
  request.text = true;
  return render_page(doc, request).page_text;
}

TEST(RtlExtraction, ArabicLineDrawnInVisualOrderReadsInLogicalOrder) {
  const std::string program = read_file(kAmiri);
  if (program.empty()) GTEST_SKIP() << "Amiri not installed";
  struct Case {
    std::u32string visual;
    const char* logical;
  } cases[] = {
      // "بتثج abc" shown as abc, then the Arabic word right to left.
      {U"abc \u062C\u062B\u062A\u0628", "\u0628\u062A\u062B\u062C abc"},
      // As many Latin as Arabic letters: the line reads left to right.
      {U"abc \u062B\u062A\u0628", "abc \u0628\u062A\u062B"},
      // Two Arabic words: the first one is the rightmost.
      {U"\u062D\u062C \u062B\u062A\u0628", "\u0628\u062A\u062B \u062C\u062D"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto pdf = arabic_page(program, c.visual, &error);
    ASSERT_TRUE(error.empty()) << error;
    auto text = extract(pdf);
    ASSERT_TRUE(text);
    EXPECT_EQ(char_range_text(*text, 0, text->chars.size()), c.logical);
    EXPECT_FALSE(text->glyph_text_missing);
  }
}

TEST(RtlExtraction, ShapedWordsReadAsTheirLetters) {
  const std::string program = read_file(kAmiri);
  if (program.empty()) GTEST_SKIP() << "Amiri not installed";
  std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(program.data()), program.size());
  auto font = fonts::OpenFont::open(bytes);
  ASSERT_TRUE(font);
  // The glyphs the font shapes a word into (positional forms and the
  // lam-alef pair), drawn without any ToUnicode.
  for (const std::string word : {"\u0644\u0627", "\u0628\u0628\u0628", "\u0633\u0644\u0645"}) {
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, word.data(), static_cast<int>(word.size()), 0, static_cast<int>(word.size()));
  hb_buffer_guess_segment_properties(buf);
  hb_shape(font->font(), buf, nullptr, 0);
  unsigned len = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &len);
  std::vector<std::uint32_t> glyphs;
  for (unsigned i = 0; i < len; ++i) glyphs.push_back(info[i].codepoint);
  hb_buffer_destroy(buf);
  std::u32string visual;
  for (auto g : glyphs) visual.push_back(kRawGlyph + g);
  std::string error;
  auto pdf = arabic_page(program, visual, &error);
  ASSERT_TRUE(error.empty()) << error;
  auto text = extract(pdf);
  ASSERT_TRUE(text);
  EXPECT_EQ(char_range_text(*text, 0, text->chars.size()), word);
  EXPECT_FALSE(text->glyph_text_missing);
  }
}

TEST(RtlExtraction, CaretAndLayoutOfAnArabicLine) {
  const std::string program = read_file(kAmiri);
  if (program.empty()) GTEST_SKIP() << "Amiri not installed";
  std::string error;
  auto pdf = arabic_page(program, U"\u062B\u062A\u0628", &error);
  ASSERT_TRUE(error.empty()) << error;
  auto text = extract(pdf);
  ASSERT_TRUE(text);
  const auto& layout = page_text_layout(*text);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_TRUE(layout.lines[0].rtl);
  // Right of the line is where reading starts.
  EXPECT_EQ(page_text_hit_test(*text, 600, 85), 0u);
}

}  // namespace
}  // namespace kv::render
