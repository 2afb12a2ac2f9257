#include "render/text/text_search.h"

#include <gtest/gtest.h>

#include "render/text/text_strings.h"
#include "text_test_util.h"

namespace kv::render {
namespace {

// One character per code point, words separated by space flags.
PageText words(const std::vector<std::string>& ws, bool new_lines = false) {
  PageText p;
  std::uint32_t line = 0;
  for (std::size_t w = 0; w < ws.size(); ++w) {
    bool first = true;
    const std::string& s = ws[w];
    for (std::size_t i = 0; i < s.size();) {
      std::size_t len = 1;
      auto b = static_cast<unsigned char>(s[i]);
      if (b >= 0xF0) len = 4; else if (b >= 0xE0) len = 3; else if (b >= 0xC0) len = 2;
      p.chars.push_back(test::glyph(s.substr(i, len), 0, 0, 1, 1));
      p.line_ids.push_back(line);
      p.space_before.push_back(first && w > 0 && !new_lines);
      first = false;
      i += len;
    }
    if (new_lines) ++line;
  }
  return p;
}

std::vector<CharRange> find(const PageText& p, std::string_view q, SearchOptions o = {}) {
  return find_text_matches(p, q, o);
}

TEST(FoldedSearch, CaseAndSpecialFolds) {
  EXPECT_EQ(find(words({"Hello", "WORLD"}), "world"), (std::vector<CharRange>{{5, 10}}));
  SearchOptions cs;
  cs.case_sensitive = true;
  EXPECT_TRUE(find(words({"Hello", "WORLD"}), "world", cs).empty());
  EXPECT_EQ(find(words({"istanbul"}), "\xC4\xB0stanbul").size(), 1u);  // capital I with dot
  EXPECT_EQ(find(words({"STRASSE"}), "stra\xC3\x9F" "e").size(), 1u);  // sharp s
  // fi ligature as one character matches "fi" and covers that one character.
  EXPECT_EQ(find(words({"\xEF\xAC\x81nd"}), "find"), (std::vector<CharRange>{{0, 3}}));
}

TEST(FoldedSearch, ArabicFolding) {
  // Alef with hamza above matches bare alef; tashkeel and tatweel are ignored.
  EXPECT_EQ(find(words({"\xD8\xA3\xD8\xAD\xD9\x85\xD8\xAF"}), "\xD8\xA7\xD8\xAD\xD9\x85\xD8\xAF").size(), 1u);
  PageText marked = words({"\xD9\x83\xD9\x8E\xD8\xAA\xD9\x8E\xD8\xA8\xD9\x8E"});  // kataba with fatha
  EXPECT_EQ(find(marked, "\xD9\x83\xD8\xAA\xD8\xA8"), (std::vector<CharRange>{{0, 6}}));
  SearchOptions keep;
  keep.keep_diacritics = true;
  EXPECT_TRUE(find(marked, "\xD9\x83\xD8\xAA\xD8\xA8", keep).empty());
  EXPECT_EQ(find(words({"\xD9\x83\xD9\x80\xD8\xAA\xD8\xA8"}), "\xD9\x83\xD8\xAA\xD8\xA8").size(), 1u);
  EXPECT_EQ(find(words({"\xD9\xA3\xD9\xA4"}), "34").size(), 1u);
  EXPECT_TRUE(find(marked, "\xD9\x8E").empty());  // only a diacritic
}

TEST(FoldedSearch, SpacesWordsOverlapAndLimits) {
  PageText two_lines = words({"end", "start"}, true);
  EXPECT_EQ(find(two_lines, "end   start"), (std::vector<CharRange>{{0, 8}}));
  SearchOptions whole;
  whole.whole_word = true;
  EXPECT_TRUE(find(words({"party"}), "art", whole).empty());
  EXPECT_EQ(find(words({"the", "art,"}), "art", whole).size(), 1u);
  EXPECT_TRUE(find(words({"art\xCC\x81"}), "art", whole).empty());
  EXPECT_EQ(find(words({"aaaa"}), "aa").size(), 2u);
  EXPECT_TRUE(find(words({"abc"}), "   ").empty());
  SearchOptions none;
  none.max_matches = 0;
  EXPECT_TRUE(find(words({"abc"}), "a", none).empty());
}

TEST(FoldedSearch, CacheFollowsTextContent) {
  PageText p = words({"alpha"});
  auto first = folded_page_text(p, false, false);
  EXPECT_EQ(folded_page_text(p, false, false), first);
  p.chars[0].text = "o";
  EXPECT_NE(folded_page_text(p, false, false), first);
  EXPECT_EQ(find(p, "olpha").size(), 1u);
}

TEST(TextStrings, DatesAndFolding) {
  EXPECT_EQ(display_pdf_date("D:20240315093000+01'00'"), "2024-03-15 09:30");
  EXPECT_EQ(display_pdf_date("202403150930"), "2024-03-15 09:30");
  EXPECT_EQ(display_pdf_date("D:D:202403150930"), "2024-03-15 09:30");
  EXPECT_EQ(display_pdf_date("D:2024"), "D:2024");
  EXPECT_EQ(display_pdf_date(""), "");
  EXPECT_EQ(display_pdf_date("202403150930\xC3\xA9"), "2024-03-15 09:30");
  EXPECT_EQ(display_pdf_date("2024031509x0"), "2024031509x0");
  EXPECT_EQ(fold_for_search("\xC4\xB0STANBUL"), fold_for_search("istanbul"));
  EXPECT_EQ(fold_for_search("\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3"), fold_for_search("\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82"));
  EXPECT_EQ(fold_for_search("caf\xC3\x89 \xC2\xB5"), "caf\xC3\xA9 \xC2\xB5");
  const std::uint8_t utf16[] = {0xFE, 0xFF, 0x00, 0x41, 0x04, 0x16};
  EXPECT_EQ(decode_pdf_text_string(utf16), "A\xD0\x96");
}

}  // namespace
}  // namespace kv::render
