// Right-to-left pages through the real interpreter: an embedded Arabic font
// drawn in visual order comes out in logical order, with the glyph texts
// taken from the font program when the PDF gives none.

#include <algorithm>

#include <gtest/gtest.h>
#include <hb.h>

#include "fonts/opentype.h"
#include "render/text/layout_text.h"
#include "render/page_job.h"
#include "render/text/text_query.h"
#include "testsupport/arabic_page.h"
#include "testsupport/page_text.h"

namespace kv::render {
namespace {

using testsupport::amiri_program;
using testsupport::arabic_page;
using testsupport::kRawGlyph;

SharedPageText extract(const std::string& pdf) { return testsupport::extract_page_text(pdf); }

TEST(RtlExtraction, ArabicLineDrawnInVisualOrderReadsInLogicalOrder) {
  const std::string program = amiri_program();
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
  const std::string program = amiri_program();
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
  const std::string program = amiri_program();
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
