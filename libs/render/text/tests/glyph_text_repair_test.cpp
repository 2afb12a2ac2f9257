#include "render/text/glyph_text_repair.h"

#include <fstream>
#include <iterator>

#include <hb.h>
#include <gtest/gtest.h>

#include "render/text/tests/glyph_text_font_builder.h"

namespace kv::render {
namespace {

using namespace test;

GlyphRecord record_at(float x, std::string text) {
  GlyphRecord r;
  r.text = std::move(text);
  r.box = {x, 0, x + 10, 10};
  r.quad = {x, 10, x + 10, 10, x + 10, 0, x, 0};
  return r;
}

GlyphRef ref(std::int64_t record, std::uint32_t glyph, bool fallback, std::optional<std::string> text = {}) {
  GlyphRef r;
  r.record = record;
  r.glyph = glyph;
  r.fallback = fallback;
  r.text = std::move(text);
  return r;
}

TEST(LooksGarbled, Cases) {
  struct Case {
    const char* text;
    bool garbled;
  } cases[] = {
      {"\u03B1\u03B2\u03B3 abc", true},   // 3 of 6
      {"\u03B1\u03B2abcde", false},       // 2 of 7
      {"", false},
      {"   ", false},
      {"\u03B1\u03B2\u03B3\u0628", false},  // one Arabic letter
      {"\uE001\uE002", true},
      {"\u0001\u0085\u03B1", true},       // controls do not count
  };
  for (const auto& c : cases) EXPECT_EQ(looks_garbled(c.text), c.garbled) << c.text;
}

GlyphRepairState state_with(FontGlyphText font, std::vector<GlyphRef> refs, std::string item_text = "") {
  GlyphRepairState s;
  s.glyph_texts.emplace(1, std::move(font));
  s.text_items.push_back({1, std::move(item_text), std::move(refs)});
  return s;
}

FontGlyphText lam_alef_split() {
  FontGlyphText f;
  f.glyph_text[9] = "\u0644\u0627";
  f.decompositions.push_back({"\u0644\u0627", {{21}, {22, 23}}});
  return f;
}

TEST(DecompositionRepair, MatchingGlyphsMergeIntoOneRecord) {
  struct Case {
    const char* name;
    std::vector<GlyphRef> refs;
    std::vector<std::string> expect;
  } cases[] = {
      {"forward", {ref(0, 21, true), ref(1, 23, true)}, {"\u0644\u0627", ""}},
      {"drawn right to left", {ref(0, 22, true), ref(1, 21, true)}, {"\u0644\u0627", ""}},
      {"document text usable", {ref(0, 21, false), ref(1, 22, false)}, {"x", "y"}},
      {"records not consecutive", {ref(0, 21, true), ref(2, 22, true)}, {"", "y", ""}},
  };
  for (auto& c : cases) {
    std::vector<GlyphRecord> records{record_at(0, "x"), record_at(10, "y"), record_at(20, "z")};
    auto state = state_with(lam_alef_split(), c.refs, "xy");
    bool missing = false;
    decomposition_repair(state, records, missing);
    for (std::size_t i = 0; i < c.expect.size(); ++i) EXPECT_EQ(records[i].text, c.expect[i]) << c.name << " " << i;
  }
}

TEST(DecompositionRepair, GarbledItemsTakeFontTextsAndMissingOnesAreReported) {
  std::vector<GlyphRecord> records{record_at(0, "\u03B1"), record_at(10, "\u03B2"), record_at(20, "\uFFFD")};
  auto state = state_with(FontGlyphText{}, {ref(0, 5, false, "\u0628"), ref(1, 6, false), ref(2, 7, true)},
                          "\u03B1\u03B2\uFFFD");
  bool missing = false;
  decomposition_repair(state, records, missing);
  EXPECT_EQ(records[0].text, "\u0628");
  EXPECT_EQ(records[1].text, "\u03B2");  // no font text, document text kept
  EXPECT_EQ(records[2].text, "");        // no text anywhere
  EXPECT_TRUE(missing);
}

GlyphRepairState cluster_state(ArabicFontContext ctx, std::vector<GlyphRef> refs) {
  GlyphRepairState s;
  s.font_contexts.emplace(1, std::move(ctx));
  s.mark_clusters.push_back({1, std::move(refs)});
  return s;
}

TEST(ShapingCheck, TwoGlyphClusterMergesWithoutShaping) {
  ArabicFontContext ctx;
  ctx.glyph_class = {{5, 3}, {6, 2}, {7, 1}};
  struct Case {
    const char* name;
    std::vector<GlyphRef> refs;
    bool merged;
  } cases[] = {
      {"mark then ligature", {ref(0, 5, false, "\u0627"), ref(1, 6, false, "\u0644")}, true},
      {"last glyph is a base", {ref(0, 5, false, "\u0627"), ref(1, 7, false, "\u0644")}, false},
      {"one glyph", {ref(0, 6, false, "\u0644")}, false},
  };
  for (auto& c : cases) {
    std::vector<GlyphRecord> records{record_at(0, "\u0627"), record_at(8, "\u0644")};
    auto state = cluster_state(ctx, c.refs);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
    shaping_check(state, records, pairs);
    if (c.merged) {
      EXPECT_EQ(records[0].text, "\u0644\u0627") << c.name;
      EXPECT_EQ(records[1].text, "") << c.name;
      EXPECT_EQ(pairs.size(), 1u) << c.name;
    } else {
      EXPECT_EQ(records[0].text, "\u0627") << c.name;
      EXPECT_TRUE(pairs.empty()) << c.name;
    }
  }
}

std::vector<std::uint8_t> read_file(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr const char* kAmiri = "/usr/share/fonts/opentype/fonts-hosny-amiri/Amiri-Regular.ttf";

TEST(ShapingCheck, ClusterOfThreeLettersIsConfirmedByTheFontsShaping) {
  auto program = read_file(kAmiri);
  if (program.empty()) GTEST_SKIP() << "Amiri not installed";
  auto ctx = arabic_font_context(program);
  ASSERT_TRUE(ctx);

  // Shape the word as the font would draw it, then pretend the PDF drew
  // those glyphs with one letter each: the last drawn a ligature, the others
  // marks.
  const std::string word = "\u0628\u0633\u0645";
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, word.data(), static_cast<int>(word.size()), 0, static_cast<int>(word.size()));
  hb_buffer_guess_segment_properties(buf);
  hb_shape(ctx->shaper->font, buf, nullptr, 0);
  unsigned len = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &len);
  std::vector<std::uint32_t> glyphs;
  for (unsigned i = 0; i < len; ++i) glyphs.push_back(info[i].codepoint);
  hb_buffer_destroy(buf);
  ASSERT_EQ(glyphs.size(), 3u);
  const char* letters[] = {"\u0645", "\u0633", "\u0628"};  // drawing order: last letter first
  for (std::size_t i = 0; i < 3; ++i) ctx->glyph_class[glyphs[i]] = i == 2 ? 2 : 3;

  std::vector<GlyphRecord> records{record_at(0, letters[0]), record_at(8, letters[1]), record_at(16, letters[2])};
  auto state = cluster_state(*ctx, {ref(0, glyphs[0], false, letters[0]), ref(1, glyphs[1], false, letters[1]),
                                    ref(2, glyphs[2], false, letters[2])});
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;
  shaping_check(state, records, pairs);
  EXPECT_EQ(records[0].text, word);
  ASSERT_EQ(pairs.size(), 1u);
  EXPECT_EQ(pairs[0], (std::pair<std::uint64_t, std::uint64_t>{0, 2}));

  // The same glyphs named by other letters match nothing and stay.
  std::vector<GlyphRecord> other{record_at(0, "\u062A"), record_at(8, "\u062A"), record_at(16, "\u062A")};
  auto wrong = cluster_state(*ctx, {ref(0, glyphs[0], false, "\u062A"), ref(1, glyphs[1], false, "\u062A"),
                                    ref(2, glyphs[2], false, "\u062A")});
  pairs.clear();
  shaping_check(wrong, other, pairs);
  EXPECT_EQ(other[0].text, "\u062A");
  EXPECT_TRUE(pairs.empty());
}

TEST(ArabicFontContext, TablesDecideWhetherAFontHasOne) {
  // lam 40, lam initial 41 (from U+FEDF), A 42, fatha 43; init 40 -> 41.
  auto cmap = cmap_table({{0x0644, 40}, {0xFEDF, 41}, {0x0041, 42}, {0x064E, 43}});
  std::vector<std::uint16_t> classes(44, 1);
  auto full = sfnt({{"cmap", cmap},
                    {"GDEF", gdef_table(classes)},
                    {"maxp", maxp_table(44)},
                    {"GSUB", gsub_table({single_lookup({{40, 41}})}, {{"init", {0}}})}});
  auto ctx = arabic_font_context(full);
  ASSERT_TRUE(ctx);
  EXPECT_EQ(ctx->letter_glyph.size(), 1u);
  EXPECT_EQ(ctx->letter_glyph.at(0x0644), 40);
  EXPECT_EQ(ctx->glyph_class.size(), 44u);

  // A second positional source for the same letter makes it ambiguous.
  auto two = sfnt({{"cmap", cmap},
                   {"GDEF", gdef_table(classes)},
                   {"maxp", maxp_table(44)},
                   {"GSUB", gsub_table({single_lookup({{40, 41}}), single_lookup({{44, 41}})},
                                       {{"init", {0}}, {"fina", {1}}})}});
  auto ctx2 = arabic_font_context(two);
  ASSERT_TRUE(ctx2);
  EXPECT_TRUE(ctx2->letter_glyph.empty());

  EXPECT_FALSE(arabic_font_context(sfnt({{"cmap", cmap}, {"maxp", maxp_table(44)}, {"GSUB", gsub_table({})}})));
  EXPECT_FALSE(arabic_font_context(sfnt({{"cmap", cmap}, {"GDEF", gdef_table(classes)}, {"maxp", maxp_table(44)}})));
  Bytes huge = full;
  huge.resize((8u << 20) + 1);
  EXPECT_FALSE(arabic_font_context(huge));
  huge.resize(8u << 20);
  EXPECT_TRUE(arabic_font_context(huge));
}

}  // namespace
}  // namespace kv::render

namespace kv::render {
namespace {

TEST(ArabicFontContext, DamagedProgramsReadSafely) {
  using namespace test;
  std::vector<std::uint16_t> classes(30, 1);
  auto font = sfnt({{"cmap", cmap_table({{0x0644, 3}, {0xFEDF, 5}})},
                    {"GDEF", gdef_table(classes)},
                    {"maxp", maxp_table(30)},
                    {"GSUB", gsub_table({single_lookup({{3, 5}})}, {{"init", {0, 0, 9}}})}});
  ASSERT_TRUE(arabic_font_context(font));
  test::for_each_damaged_font(font, 777, 1000, [](const Bytes& b) { (void)arabic_font_context(b); });
}

}  // namespace
}  // namespace kv::render
