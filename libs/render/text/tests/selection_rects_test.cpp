#include "render/text/selection_rects.h"

#include <gtest/gtest.h>

#include "render/text/tests/text_test_util.h"

namespace kv::render {
namespace {

using test::glyph;
using test::page_of;

// Logical order a b c D E F, shown as a b c F E D; then one more line.
PageText mixed_line() {
  return page_of({glyph("a", 0, 0, 10, 10), glyph("b", 10, 0, 20, 10), glyph("c", 20, 0, 30, 10),
                  glyph("D", 50, 0, 60, 10), glyph("E", 40, 0, 50, 10), glyph("F", 30, 0, 40, 10),
                  glyph("g", 0, 20, 10, 30)},
                 {0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 0, 0});
}

TEST(SelectionRects, VisualGapsSplitRectangles) {
  auto page = mixed_line();
  struct Case {
    std::vector<std::size_t> selected;
    std::size_t rects;
  } cases[] = {
      {{1, 2, 3}, 2},        // E and F lie between c and D
      {{1, 2, 3, 4, 5}, 1},  // nothing unselected between
      {{0, 1, 2, 3, 4, 5}, 1},
      {{5, 6}, 2},           // different lines
      {{0, 1, 3}, 2},        // gap in indices
      {{0, 99, 1}, 1},       // an index past the end ends the walk
  };
  for (const auto& c : cases) {
    EXPECT_EQ(char_list_rects(page, c.selected).size(), c.rects) << ::testing::PrintToString(c.selected);
  }
  auto rects = char_list_rects(page, {1, 2, 3, 4, 5});
  EXPECT_FLOAT_EQ(rects[0].x0, 10);
  EXPECT_FLOAT_EQ(rects[0].x1, 60);
  EXPECT_TRUE(char_range_rects(page, 3, 3).empty());
  EXPECT_EQ(char_range_rects(page, 0, 7).size(), 2u);
}

TEST(SelectionRects, PageQuadForEveryRotation) {
  PageQuadFrame f{10, 20, 110, 220, 100, 200, 0};
  struct Case {
    int rotation;
    std::array<PagePoint, 4> expect;
  } cases[] = {
      {0, {{{10, 220}, {110, 220}, {10, 20}, {110, 20}}}},
      {90, {{{10, 20}, {10, 220}, {110, 20}, {110, 220}}}},
      {180, {{{110, 20}, {10, 20}, {110, 220}, {10, 220}}}},
      {270, {{{110, 220}, {110, 20}, {10, 220}, {10, 20}}}},
  };
  for (const auto& c : cases) {
    f.rotation = c.rotation;
    auto q = image_rect_to_page_quad(f, {0, 0}, {100, 200});
    for (int i = 0; i < 4; ++i) {
      EXPECT_DOUBLE_EQ(q[i].x, c.expect[i].x) << c.rotation << " corner " << i;
      EXPECT_DOUBLE_EQ(q[i].y, c.expect[i].y) << c.rotation << " corner " << i;
    }
  }
  PageQuadFrame zero{0, 0, 100, 100, 0, 100, 0};
  auto q = image_rect_to_page_quad(zero, {1, 0}, {1, 0});
  EXPECT_NEAR(q[0].x, 100000.0, 1.0);
}

}  // namespace
}  // namespace kv::render
