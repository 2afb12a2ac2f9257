#include "render/text/layout_text.h"

#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "render/text/tests/text_test_util.h"

namespace kv::render {
namespace {

using test::glyph;
using test::page_of;

// Two lines: "ab cd" (space flag on c) and "ef", 10 points per glyph.
PageText two_lines() {
  return page_of({glyph("a", 0, 100, 10, 110), glyph("b", 10, 100, 20, 110), glyph("c", 30, 100, 40, 110),
                  glyph("d", 40, 100, 50, 110), glyph("e", 0, 112, 10, 122), glyph("f", 10, 112, 20, 122)},
                 {0, 0, 0, 0, 1, 1}, {0, 0, 1, 0, 0, 0});
}

TEST(TextLayout, GlyphsCarrySpacesAndNewlines) {
  auto page = two_lines();
  page.height = 1000;
  const auto& layout = page_text_layout(page);
  EXPECT_EQ(layout.text, "ab cd\nef");
  ASSERT_EQ(layout.glyphs.size(), 8u);
  ASSERT_TRUE(layout.glyphs[2].box);
  EXPECT_FLOAT_EQ(layout.glyphs[2].box->x0, 20);
  EXPECT_FLOAT_EQ(layout.glyphs[2].box->x1, 30);
  EXPECT_FALSE(layout.glyphs[5].box);
  ASSERT_EQ(layout.lines.size(), 2u);
  EXPECT_EQ(layout.lines[1].glyph_start, 6u);
  // 2 points apart with lines 10 high: one block, one column.
  EXPECT_EQ(layout.blocks.size(), 1u);
  EXPECT_EQ(layout.columns.size(), 1u);
  EXPECT_EQ(&layout, &page_text_layout(page));
}

TEST(TextLayout, BlankPageHasNoLinesAndNoCaret) {
  auto page = page_of({glyph(" ", 0, 0, 5, 10), glyph("", 5, 0, 6, 10)}, {0, 0}, {0, 0});
  const auto& layout = page_text_layout(page);
  EXPECT_TRUE(layout.lines.empty());
  EXPECT_TRUE(layout.glyphs.empty());
  EXPECT_FALSE(page_text_hit_test(page, 1, 1));
}

TEST(TextLayout, LigatureSplitsItsBoxInReadingDirection) {
  auto page = page_of({glyph("ffi", 0, 0, 30, 10), glyph("\u0644\u0627\u0645", 40, 0, 70, 10)}, {0, 1}, {0, 0});
  auto layout = build_text_layout(page);
  ASSERT_EQ(layout.glyphs.size(), 7u);
  EXPECT_FLOAT_EQ(layout.glyphs[1].box->x0, 10);
  // First code point of the right-to-left character takes the rightmost third.
  EXPECT_FLOAT_EQ(layout.glyphs[4].box->x0, 60);
  EXPECT_FLOAT_EQ(layout.glyphs[6].box->x0, 40);
  EXPECT_TRUE(layout.lines[1].rtl);
}

TEST(TextLayout, ZonesBlocksAndColumns) {
  // Header at 5 % of the page, then body lines; the third body line is a
  // line height below the second.
  auto page = page_of({glyph("h", 0, 45, 10, 55), glyph("a", 0, 100, 10, 110), glyph("b", 0, 114, 10, 124),
                       glyph("c", 0, 134, 10, 144), glyph("d", 500, 100, 510, 110)},
                      {0, 1, 2, 3, 4}, {0, 0, 0, 0, 0});
  page.height = 1000;
  auto layout = build_text_layout(page);
  EXPECT_EQ(layout.lines[0].zone, LayoutZone::Top);
  EXPECT_EQ(layout.lines[1].zone, LayoutZone::Body);
  ASSERT_EQ(layout.blocks.size(), 4u);  // h | a b | c | d
  EXPECT_EQ(layout.blocks[1].line_end, 3u);
  ASSERT_EQ(layout.columns.size(), 2u);
  EXPECT_FLOAT_EQ(layout.columns[0].box.x0, 0);
}

TEST(TextLayout, RightToLeftPageOrdersColumnsFromTheRight) {
  auto page = page_of({glyph("\u0628", 0, 100, 10, 110), glyph("\u062A", 500, 100, 510, 110)}, {0, 1}, {0, 0});
  auto layout = build_text_layout(page);
  ASSERT_EQ(layout.columns.size(), 2u);
  EXPECT_FLOAT_EQ(layout.columns[0].box.x0, 500);
}

TEST(TextLayout, CaretFollowsTheReadingDirection) {
  auto ltr = two_lines();
  auto layout = build_text_layout(ltr);
  EXPECT_EQ(caret_at_point(layout, 400, 105), 5u);  // after d
  EXPECT_EQ(caret_at_point(layout, 1, 105), 0u);    // before a
  EXPECT_EQ(caret_at_point(layout, 9, 105), 1u);    // past a's middle
  EXPECT_FALSE(caret_at_point(layout, std::nanf(""), 105));

  // Logical order, the first letter drawn on the right.
  auto rtl = page_of({glyph("\u0628", 10, 0, 20, 10), glyph("\u062A", 0, 0, 10, 10)}, {0, 0}, {0, 0});
  auto rl = build_text_layout(rtl);
  EXPECT_EQ(caret_at_point(rl, 400, 5), 0u);  // right of the line: before its first letter
  EXPECT_EQ(caret_at_point(rl, -400, 5), 2u);  // left of it: after its last
  EXPECT_EQ(caret_at_point(rl, 12, 5), 1u);    // past the first letter's middle in reading direction
}

TEST(TextLayout, RangeRectsMergeTouchingBoxesAndRangeText) {
  auto page = page_of({glyph("a", 0, 0, 10, 10), glyph("b", 10.05f, 0, 20, 10), glyph("c", 20.06f, 0, 30, 10)},
                      {0, 0, 0}, {0, 0, 0});
  auto layout = build_text_layout(page);
  auto rects = glyph_range_rects(layout, 0, 3);
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_FLOAT_EQ(rects[0].x1, 20);
  EXPECT_EQ(glyph_range_text(layout, 1, 3), "bc");
  EXPECT_EQ(glyph_range_text(layout, 2, 9), "");
  EXPECT_EQ(glyph_range_text(layout, 2, 2), "");
}

TEST(TextLayout, ConcurrentFirstReadersShareOneLayout) {
  auto page = two_lines();
  std::vector<const TextLayout*> seen(4);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&, i] { seen[i] = &page_text_layout(page); });
  for (auto& t : threads) t.join();
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
}  // namespace kv::render
