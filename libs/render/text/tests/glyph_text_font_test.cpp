#include "render/text/glyph_text_font.h"

#include <gtest/gtest.h>

#include "render/text/tests/glyph_text_font_builder.h"

namespace kv::render {
namespace {

using namespace test;

std::optional<FontGlyphText> texts_of(const std::vector<std::pair<char32_t, std::uint16_t>>& cmap,
                                      const std::vector<LookupSpec>& lookups = {}) {
  std::map<std::string, Bytes> tables{{"cmap", cmap_table(cmap)}};
  if (!lookups.empty()) tables["GSUB"] = gsub_table(lookups);
  auto bytes = sfnt(tables);
  return font_glyph_text(bytes);
}

std::string text_of(const FontGlyphText& t, std::uint32_t glyph) {
  auto it = t.glyph_text.find(glyph);
  return it == t.glyph_text.end() ? std::string("<none>") : it->second;
}

TEST(FontGlyphText, ProgramsThatAreNoFontOrNameNothingGiveNone) {
  Bytes eleven(11, 0);
  EXPECT_FALSE(font_glyph_text(eleven));
  Bytes collection{'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 0};
  EXPECT_FALSE(font_glyph_text(collection));
  // Private-use symbol codes and controls give no text at all.
  EXPECT_FALSE(texts_of({{0xF041, 3}, {0x0009, 4}, {0x0085, 5}}));
}

TEST(FontGlyphText, CharacterMapTexts) {
  auto t = texts_of({{0xFE8E, 5}, {0x0622, 5}, {0xFEFB, 6}, {0x0042, 7}, {0x0041, 7}, {0x0009, 8}});
  ASSERT_TRUE(t);
  EXPECT_EQ(text_of(*t, 5), "\u0622");
  EXPECT_EQ(text_of(*t, 6), "\u0644\u0627");
  EXPECT_EQ(text_of(*t, 7), "A");
  EXPECT_EQ(text_of(*t, 8), "<none>");
  EXPECT_TRUE(t->decompositions.empty());
}

TEST(FontGlyphText, SubstitutionsCarryArabicTexts) {
  // lam (3) + alef (4) -> 9; f (1) + i (2) -> 10; single 3 -> 12, ligature 12 + 4 -> 13.
  auto t = texts_of({{0x0644, 3}, {0x0627, 4}, {'f', 1}, {'i', 2}},
                    {ligature_lookup(3, {4}, 9), ligature_lookup(1, {2}, 10), single_lookup({{3, 12}}),
                     ligature_lookup(12, {4}, 13)});
  ASSERT_TRUE(t);
  EXPECT_EQ(text_of(*t, 9), "\u0644\u0627");
  EXPECT_EQ(text_of(*t, 10), "<none>");
  EXPECT_EQ(text_of(*t, 12), "\u0644");
  EXPECT_EQ(text_of(*t, 13), "\u0644\u0627");
}

TEST(FontGlyphText, AmbiguousGlyphsAndWhatDerivesFromThemLoseTheirTexts) {
  // Glyph 9 has its own text and a different derived one; 9 -> 14 derives from it.
  auto t = texts_of({{0x0644, 3}, {0x0627, 4}, {0x0628, 9}},
                    {ligature_lookup(3, {4}, 9), single_lookup({{9, 14}})});
  ASSERT_TRUE(t);
  EXPECT_EQ(text_of(*t, 9), "<none>");
  EXPECT_EQ(text_of(*t, 14), "<none>");
  // Two ligatures with different texts into one glyph.
  auto two = texts_of({{0x0644, 3}, {0x0627, 4}, {0x0628, 5}},
                      {ligature_lookup(3, {4}, 11), ligature_lookup(5, {4}, 11)});
  ASSERT_TRUE(two);
  EXPECT_EQ(text_of(*two, 11), "<none>");
}

TEST(FontGlyphText, MultipleSubstitutionGivesADecompositionWithReachSets) {
  auto t = texts_of({{0x0644, 20}}, {multiple_lookup(20, {21, 22}), single_lookup({{21, 23}}), single_lookup({{23, 24}})});
  ASSERT_TRUE(t);
  ASSERT_EQ(t->decompositions.size(), 1u);
  EXPECT_EQ(t->decompositions[0].text, "\u0644");
  EXPECT_EQ(t->decompositions[0].positions,
            (std::vector<std::vector<std::uint32_t>>{{21, 23, 24}, {22}}));
  // A sequence of 33 glyphs is ignored.
  std::vector<std::uint16_t> long_seq(33, 30);
  auto none = texts_of({{0x0644, 20}}, {multiple_lookup(20, long_seq)});
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->decompositions.empty());
}

TEST(FontGlyphText, DerivedTextsStopAt256Bytes) {
  // 32 components of a 2-byte letter give 64 bytes; chains of ligatures of
  // ligatures grow by that much per pass.
  std::vector<std::uint16_t> rest(31, 3);
  auto t = texts_of({{0x0644, 3}}, {ligature_lookup(3, rest, 40), ligature_lookup(40, {40, 40, 40}, 41),
                                    ligature_lookup(40, {40, 40, 40, 3}, 42)});
  ASSERT_TRUE(t);
  EXPECT_EQ(text_of(*t, 40).size(), 64u);
  EXPECT_EQ(text_of(*t, 41).size(), 256u);
  EXPECT_EQ(text_of(*t, 42), "<none>");  // 258 bytes
}

}  // namespace
}  // namespace kv::render

namespace kv::render {
namespace {

// Damaged programs: every truncation of a small font with all lookup kinds,
// and bytes flipped throughout, must read without faults and within bounds.
TEST(FontGlyphText, DamagedProgramsReadSafely) {
  using namespace test;
  std::vector<std::uint16_t> classes(30, 1);
  auto font = sfnt({{"cmap", cmap_table({{0x0644, 3}, {0x0627, 4}, {0xFEDF, 5}})},
                    {"GDEF", gdef_table(classes)},
                    {"maxp", maxp_table(30)},
                    {"GSUB", gsub_table({ligature_lookup(3, {4}, 9), multiple_lookup(9, {10, 11}),
                                         single_lookup({{3, 5}, {10, 12}})},
                                        {{"init", {2}}, {"fina", {0, 1, 7}}})}});
  ASSERT_TRUE(font_glyph_text(font));
  test::for_each_damaged_font(font, 12345, 2000, [](const Bytes& b) { (void)font_glyph_text(b); });
}

}  // namespace
}  // namespace kv::render
