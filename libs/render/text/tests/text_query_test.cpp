#include "render/text/text_query.h"

#include <gtest/gtest.h>

#include "text_test_util.h"

namespace kv::render {
namespace {

using test::glyph;

// "ab cd" on line 0, "ef" on line 1.
PageText sample() {
  return test::page_of({glyph("a", 0, 0, 6, 10), glyph("b", 6, 0, 12, 10), glyph("c", 18, 0, 24, 10),
                        glyph("d", 24, 0, 30, 10), glyph("e", 0, 12, 6, 22), glyph("f", 6, 12, 12, 22)},
                       {0, 0, 0, 0, 1, 1}, {0, 0, 1, 0, 1, 0});
}

TEST(CharQueries, RangeAndListText) {
  PageText p = sample();
  EXPECT_EQ(char_range_text(p, 0, 6), "ab cd\nef");  // line change wins over the space flag
  EXPECT_EQ(char_range_text(p, 3, 2), "");
  EXPECT_EQ(char_range_text(p, 9, 12), "");
  EXPECT_EQ(char_range_text(p, 4, 100), "ef");
  EXPECT_EQ(char_list_text(p, {0, 1, 3, 99}), "ab d");
}

TEST(CharQueries, CollectTextLinesRowsColumnsAndDirections) {
  // Two columns on one baseline.
  PageText cols = test::page_of({glyph("L", 0, 0, 6, 10), glyph("R", 100, 0, 106, 10)}, {0, 1}, {0, 0});
  EXPECT_EQ(collect_text_lines(cols, {0, 1}), "L\tR");
  EXPECT_EQ(collect_text_lines(cols, {}), "");
  // The same columns in Hebrew read from the right.
  PageText heb = test::page_of({glyph("\xD7\x90", 0, 0, 6, 10), glyph("\xD7\x91", 100, 0, 106, 10)},
                               {0, 1}, {0, 0});
  EXPECT_EQ(collect_text_lines(heb, {0, 1}), "\xD7\x91\t\xD7\x90");
  // A vertical character: one line per group, in selection order.
  PageText vert = cols;
  vert.chars[1].dir = {0, 1};
  EXPECT_EQ(collect_text_lines(vert, {1, 0}), "R\nL");
  // Rows by vertical centre.
  PageText p = sample();
  EXPECT_EQ(collect_text_lines(p, {4, 5, 0, 1}), "ab\nef");
}

TEST(CharQueries, WordRectAndNearest) {
  PageText p = sample();
  EXPECT_EQ(word_range_at(p, 1), std::make_pair(std::size_t{0}, std::size_t{1}));
  EXPECT_EQ(word_range_at(p, 3), std::make_pair(std::size_t{2}, std::size_t{3}));
  EXPECT_FALSE(word_range_at(p, 6));
  EXPECT_EQ(chars_in_rect(p, 30, 0, 0, 10), (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(chars_in_rect(p, 3, 5, 3, 5), (std::vector<std::size_t>{0}));
  EXPECT_EQ(nearest_char_at_point(p, 7, 5), 1u);
  EXPECT_EQ(nearest_char_at_point(p, 1, 11.5f), 4u);  // 0.5 below vs 1.5 above, weighed by 3
  EXPECT_FALSE(nearest_char_at_point(PageText{}, 0, 0));
}

}  // namespace
}  // namespace kv::render
