#include "render/text/rtl_repair.h"

#include <gtest/gtest.h>

#include "render/text/tests/text_test_util.h"

namespace kv::render {
namespace {

using test::glyph;

// Characters laid out left to right, each 10 wide, in the order given; the
// index of a character is its position in the list.
std::vector<TextChar> row(const std::vector<std::string>& texts) {
  std::vector<TextChar> out;
  float x = 0;
  for (const auto& t : texts) {
    out.push_back(glyph(t, x, 0, x + 10, 10));
    x += 10;
  }
  return out;
}

std::vector<const TextChar*> refs(const std::vector<TextChar>& chars) {
  std::vector<const TextChar*> out;
  for (const auto& c : chars) out.push_back(&c);
  return out;
}

std::vector<std::uint64_t> identity(std::size_t n) {
  std::vector<std::uint64_t> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = i;
  return v;
}

TEST(RtlLine, MixedLineComesOutInLogicalOrderWithItsSpaces) {
  // Logical: c1 c2 c3 ␠ a b c ␠ c4 c5 c6, drawn as c6 c5 c4 a b c c3 c2 c1.
  auto chars = row({"ج", "ح", "خ", "a", "b", "c", "ث", "ت", "ب"});
  auto r = refs(chars);
  auto order = identity(9);
  std::vector<std::uint8_t> spaces{0, 0, 0, 1, 0, 0, 1, 0, 0};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{8, 7, 6, 3, 4, 5, 2, 1, 0}));
  EXPECT_EQ(spaces, (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0, 1, 0, 0}));
}

TEST(RtlLine, LinesWithoutRightToLeftTextOrWithUnequalListsStayAsTheyAre) {
  auto chars = row({"a", "b", "c"});
  auto r = refs(chars);
  auto order = std::vector<std::uint64_t>{2, 0, 1};
  std::vector<std::uint8_t> spaces{1, 0, 1};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 0, 1}));
  EXPECT_EQ(spaces, (std::vector<std::uint8_t>{1, 0, 1}));

  auto hebrew = row({"ב", "א"});
  auto hr = refs(hebrew);
  auto ho = identity(2);
  std::vector<std::uint8_t> short_spaces{0};
  repair_rtl_line(hr, ho, short_spaces);
  EXPECT_EQ(ho, identity(2));
}

TEST(RtlLine, HebrewWordReversesAndTheFirstFlagIsNeverSet) {
  auto chars = row({"ג", "ב", "א"});
  auto r = refs(chars);
  auto order = identity(3);
  std::vector<std::uint8_t> spaces{1, 0, 0};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 1, 0}));
  EXPECT_EQ(spaces[0], 0);
}

TEST(RtlLine, MarksFollowTheirBaseInCombiningClassOrder) {
  // Drawn: b2, b1, then two marks over b1 (classes 230 and 220).
  std::vector<TextChar> chars{glyph("ت", 0, 0, 10, 10), glyph("ب", 10, 0, 20, 10),
                              glyph("\u0301", 12, 0, 16, 10), glyph("\u0316", 12, 0, 16, 10)};
  auto r = refs(chars);
  auto order = identity(4);
  std::vector<std::uint8_t> spaces{0, 0, 1, 1};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{1, 3, 2, 0}));
  EXPECT_EQ(spaces, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(RtlLine, MarkWithoutStrongBaseKeepsItsPlace) {
  // Digits only around the mark: it stands for itself in the probe.
  std::vector<TextChar> chars{glyph("ب", 0, 0, 10, 10), glyph("1", 40, 0, 50, 10),
                              glyph("\u064E", 52, 0, 56, 10), glyph("2", 60, 0, 70, 10)};
  auto r = refs(chars);
  auto order = identity(4);
  std::vector<std::uint8_t> spaces{0, 1, 0, 0};
  repair_rtl_line(r, order, spaces);
  ASSERT_EQ(order.size(), 4u);
  std::vector<std::uint64_t> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, identity(4));
}

TEST(RtlLine, ArabicIndicDigitsAloneMakeTheLineRightToLeft) {
  // Two Latin words and an Arabic-Indic number: the paragraph reads right to
  // left, so the rightmost word comes first.
  auto chars = row({"a", "b", "\u0661", "\u0662", "c", "d"});
  auto r = refs(chars);
  auto order = identity(6);
  std::vector<std::uint8_t> spaces{0, 0, 1, 0, 1, 0};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{4, 5, 2, 3, 0, 1}));
}

TEST(RtlLine, SlashDateStaysInExtractionOrder) {
  // Arabic word, space, 12/05/2024 drawn to its left.
  std::vector<std::string> texts{"1", "2", "/", "0", "5", "/", "2", "0", "2", "4", "ب", "ت"};
  auto chars = row(texts);
  auto r = refs(chars);
  auto order = identity(texts.size());
  std::vector<std::uint8_t> spaces(texts.size(), 0);
  spaces[10] = 1;
  repair_rtl_line(r, order, spaces);
  // Logical: the Arabic word (right) first, then the date in its own order.
  EXPECT_EQ(order, (std::vector<std::uint64_t>{11, 10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

// Characters at the given left-to-right places, each with its extraction index.
struct Drawn {
  std::vector<TextChar> chars;
  std::vector<std::uint64_t> order;
};
Drawn drawn(const std::vector<std::pair<std::string, std::uint64_t>>& visual) {
  Drawn d;
  d.chars.resize(visual.size());
  float x = 0;
  for (const auto& [text, index] : visual) {
    d.chars[index] = glyph(text, x, 0, x + 10, 10);
    d.order.push_back(index);
    x += 10;
  }
  return d;
}

TEST(RtlLine, LeadingNumberMovesInFrontOfItsSpace) {
  // Extraction order "12 تب"; the space drawn at the right end.
  auto d = drawn({{"ب", 4}, {"ت", 3}, {"1", 0}, {"2", 1}, {" ", 2}});
  auto r = refs(d.chars);
  std::vector<std::uint8_t> spaces(5, 0);
  repair_rtl_line(r, d.order, spaces);
  EXPECT_EQ(d.order, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(spaces[0], 0);
}

TEST(RtlLine, BracketedLatinComesBackWithItsBracketsMirroredPerPage) {
  // "بتث (ab)" drawn with the brackets as they look left to right.
  auto d = drawn({{"(", 4}, {"a", 5}, {"b", 6}, {")", 7}, {" ", 3}, {"ث", 2}, {"ت", 1}, {"ب", 0}});
  auto r = refs(d.chars);
  std::vector<std::uint8_t> spaces(8, 0);
  repair_rtl_line(r, d.order, spaces);
  PageText page;
  for (auto i : d.order) page.chars.push_back(d.chars[i]);
  page.line_ids.assign(8, 0);
  repair_rtl_page_text(page);
  std::string text;
  for (const auto& c : page.chars) text += c.text;
  EXPECT_EQ(text, "بتث (ab)");
}

TEST(RtlLine, RedundantSpaceFlagsAreCleared) {
  auto chars = row({"ب", " ", "ت"});
  auto r = refs(chars);
  auto order = identity(3);
  std::vector<std::uint8_t> spaces{0, 1, 1};
  repair_rtl_line(r, order, spaces);
  EXPECT_EQ(order, (std::vector<std::uint64_t>{2, 1, 0}));
  EXPECT_EQ(spaces, (std::vector<std::uint8_t>{0, 0, 0}));
}

PageText page_with(std::vector<std::string> texts, std::vector<std::uint32_t> lines) {
  PageText page;
  page.chars = row(texts);
  page.line_ids = std::move(lines);
  page.space_before.assign(page.chars.size(), 0);
  return page;
}

std::string joined(const PageText& page) {
  std::string s;
  for (const auto& c : page.chars) s += c.text;
  return s;
}

TEST(RtlPage, PresentationFormsFold) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"\uFEFB", "\u0644\u0627"},   // lam-alef ligature
      {"\uFE8E", "\u0627"},         // alef final form
      {"\uFEF5", "\u0644\u0622"},   // recomposed with madda
      {"\uFE76", " \u064E"},        // isolated fatha gains a space
      {"\uFEFF", "\uFEFF"},         // not a presentation form
      {"x\uFE8Ey", "x\u0627y"},     // folded in a Latin line too
  };
  for (const auto& c : cases) {
    auto page = page_with({c.in}, {0});
    repair_rtl_page_text(page);
    EXPECT_EQ(page.chars[0].text, c.out) << c.in;
  }
}

TEST(RtlPage, BracketsMirrorOnlyWhenTheyBalanceMirrored) {
  struct Case {
    std::vector<std::string> in;
    const char* out;
  } cases[] = {
      {{"ب", "ت", ")", "x", "("}, "بت(x)"},
      {{"ب", "ت", "]", "a", "["}, "بت[a]"},
      {{"ب", "ت", "(", "x", ")"}, "بت(x)"},
      {{"ب", "ت", ")", "x", ")"}, "بت)x)"},
      {{"ب", "ت", "(", "]"}, "بت(]"},
      {{"ب", "a", ")", "("}, "بa)("},  // as many L as right-to-left letters
  };
  for (const auto& c : cases) {
    auto page = page_with(c.in, std::vector<std::uint32_t>(c.in.size(), 0));
    repair_rtl_page_text(page);
    EXPECT_EQ(joined(page), c.out);
  }
  // Lines are judged one by one.
  auto page = page_with({"ب", ")", "(", "a", ")", "("}, {0, 0, 0, 1, 1, 1});
  repair_rtl_page_text(page);
  EXPECT_EQ(joined(page), "ب()a)(");
}

}  // namespace
}  // namespace kv::render
