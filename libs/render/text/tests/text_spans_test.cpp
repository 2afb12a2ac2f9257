#include "render/text/text_spans.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "render/text/text_extract.h"
#include "render/text/text_reading_order.h"

namespace kv::render {
namespace {

// A horizontal glyph: box from (x, y) to (x + w, y + h), quad from the
// bottom-left corner as the intake gives it.
GlyphRecord g(std::string text, float x, float y, float w = 6, float h = 10) {
  GlyphRecord r;
  r.text = std::move(text);
  r.box = {x, y, x + w, y + h};
  r.quad = {x, y + h, x + w, y + h, x + w, y, x, y};
  return r;
}

GlyphRecord vertical(std::string text, float x, float y) {
  GlyphRecord r = g(std::move(text), x, y);
  r.dir = {0, 1};
  r.dir32 = {0, 1};
  r.orientation = 1;
  return r;
}

TEST(ActualTextGlyph, SpansRunAndRefusesTurnsAndClimbs) {
  auto merged = actual_text_glyph({g("f", 0, 0), g("i", 6, 0)}, "fi");
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->text, "fi");
  EXPECT_FLOAT_EQ(merged->box.x0, 0);
  EXPECT_FLOAT_EQ(merged->box.x1, 12);
  EXPECT_FLOAT_EQ(merged->box.y1, 10);
  EXPECT_FALSE(actual_text_glyph({g("a", 0, 0), vertical("b", 6, 0)}, "ab"));
  EXPECT_FALSE(actual_text_glyph({g("a", 0, 0), g("b", 6, 25)}, "ab"));  // climbs over two heights
}

TEST(MergeGlyphRecords, IndicesDistanceAndRange) {
  std::vector<GlyphRecord> records{g("f", 0, 0), g("i", 6, 0), g("x", 46, 0)};
  EXPECT_FALSE(merge_glyph_records(records, {}, "q"));
  EXPECT_TRUE(merge_glyph_records(records, {2}, "y"));
  EXPECT_EQ(records[2].text, "y");
  EXPECT_FALSE(merge_glyph_records(records, {0, 2}, "fy"));  // 40 pt apart at height 10
  EXPECT_EQ(records[0].text, "f");
  EXPECT_FALSE(merge_glyph_records(records, {7, 0}, "fi"));  // first index outside
  EXPECT_TRUE(merge_glyph_records(records, {0, 1, 9}, "fi"));
  EXPECT_EQ(records[0].text, "fi");
  EXPECT_EQ(records[1].text, "");
}

TEST(ActualTextSpans, EndOfSpan) {
  TextSink sink;
  sink.end_marked_content();  // nothing open: nothing happens
  EXPECT_TRUE(sink.records.empty());

  // Nested marked content inside a span does not end it.
  sink.begin_marked_content(std::string("fi"));
  sink.begin_marked_content(std::nullopt);
  sink.add_glyph(g("\xEF\xAC\x81", 0, 0));
  sink.end_marked_content();
  EXPECT_TRUE(sink.pending_span);
  sink.add_glyph(g("\x01", 6, 0));  // control only: no source glyph
  sink.end_marked_content();
  ASSERT_EQ(sink.records.size(), 1u);
  EXPECT_EQ(sink.records[0].text, "fi");
  ASSERT_EQ(sink.actual_text_spans.size(), 1u);
  EXPECT_TRUE(sink.actual_text_spans[0].replaced);
  EXPECT_EQ(sink.actual_text_spans[0].source_glyphs.size(), 1u);

  // A line feed as ActualText keeps no glyph; glyphs turning keep theirs.
  TextSink lf;
  lf.begin_marked_content(std::string("\n"));
  lf.add_glyph(g("a", 0, 0));
  lf.end_marked_content();
  EXPECT_TRUE(lf.records.empty());
  ASSERT_EQ(lf.actual_text_spans.size(), 1u);
  EXPECT_FALSE(lf.actual_text_spans[0].replaced);

  TextSink turned;
  turned.begin_marked_content(std::string("ab"));
  turned.add_glyph(g("a", 0, 0));
  turned.add_glyph(vertical("b", 6, 0));
  turned.end_marked_content();
  EXPECT_EQ(turned.records.size(), 2u);
  EXPECT_TRUE(turned.actual_text_spans.empty());
}

TextSink span_with_copies(const std::string& actual, std::vector<GlyphRecord> outside) {
  TextSink sink;
  sink.begin_marked_content(actual);
  sink.add_glyph(g("f", 100, 100));
  sink.add_glyph(g("i", 106, 100));
  sink.end_marked_content();
  for (auto& r : outside) sink.records.push_back(std::move(r));
  return sink;
}

TEST(ActualTextSpans, DuplicatesOutsideTheSpan) {
  // Two outside copies at the span's place both take its text.
  auto sink = span_with_copies("fi", {g("f", 100, 100), g("i", 106, 100), g("x", 300, 300), g("f", 100.5f, 100),
                                      g("i", 106.5f, 100)});
  actual_text_duplicates(sink);
  ASSERT_EQ(sink.records.size(), 4u);
  EXPECT_EQ(sink.records[1].text, "fi");
  EXPECT_EQ(sink.records[2].text, "x");
  EXPECT_EQ(sink.records[3].text, "fi");

  // Three points lower at height 10 (tolerance 2): not a copy.
  auto lower = span_with_copies("fi", {g("f", 100, 103), g("i", 106, 103)});
  actual_text_duplicates(lower);
  EXPECT_EQ(lower.records.size(), 3u);

  // A span of control characters only removes its copies.
  auto removed = span_with_copies("\x01", {g("f", 100, 100), g("i", 106, 100)});
  actual_text_duplicates(removed);
  EXPECT_TRUE(removed.records.empty());

  // A span whose first glyph is enormous is skipped.
  TextSink huge;
  huge.begin_marked_content(std::string("Q"));
  huge.add_glyph(g("q", 0, 0, 6, 1e6f));
  huge.end_marked_content();
  huge.records.push_back(g("q", 0, 0, 6, 1e6f));
  actual_text_duplicates(huge);
  EXPECT_EQ(huge.records.size(), 2u);
}

TEST(ReadingOrder, OrientationBlocksAndLinking) {
  // Horizontal text with a label reading bottom to top at the top left.
  std::vector<GlyphRecord> segs{g("a", 100, 50), g("b", 106, 50)};
  for (int i = 0; i < 3; ++i) {
    GlyphRecord r = g(std::string(1, char('x' + i)), 20, 40 - 6.0f * i);
    r.dir = {0, -1};
    r.dir32 = {0, -1};
    r.orientation = 3;
    segs.push_back(r);
  }
  std::vector<TextChar> chars;
  for (const auto& s : segs) chars.push_back(TextChar{s.text, s.box, s.quad, s.dir32});
  PageText page;
  assemble_reading_order(chars, segs, 612, 792, {}, page);
  ASSERT_EQ(page.chars.size(), 5u);
  EXPECT_EQ(page.chars[0].text, "x");  // the label's top (y 28) is above the line (y 50)
  EXPECT_EQ(page.line_ids.back(), 1u);

  // Two glyphs 50 degrees apart never link; a straight 30 degree line is diagonal, not curved.
  GlyphRecord a = g("a", 0, 0), b = g("b", 6, 0);
  b.dir = {0.643, 0.766};
  EXPECT_FALSE(segments_link(a, b));
  EXPECT_TRUE(segments_link(a, g("c", 6, 0)));
}

TEST(FinishPageText, MergedGlyphsKeepTheirOrderingAfterRenumbering) {
  // Records 0 and 1 repeat the span and become one record; the merged glyph
  // (2, drawn low) orders by its partner (3, drawn high) all the same.
  TextSink sink = span_with_copies("fi", {g("f", 100, 100), g("i", 106, 100)});
  sink.records.push_back(g("m", 10, 300));
  GlyphRecord partner = g("", 10, 20);
  sink.records.push_back(partner);
  sink.records.push_back(g("z", 10, 200));
  sink.merged_pairs.emplace_back(3, 4);
  auto page = finish_page_text(sink, 612, 792);
  std::string order;
  for (const auto& c : page->chars) order += c.text + "|";
  EXPECT_EQ(order, "m|fi|z|");
  EXPECT_FLOAT_EQ(page->chars[0].box.y0, 300);  // the character keeps its own box
}

}  // namespace
}  // namespace kv::render

namespace kv::render {
namespace {

TEST(FinishPageText, HostileGeometryKeepsEveryCharacterAtMostOnce) {
  std::mt19937 rng(11);
  const float specials[] = {NAN, -NAN, INFINITY, -INFINITY, 0.0f, -0.0f, 1e30f, -1e30f, 1e-30f};
  for (int round = 0; round < 40; ++round) {
    TextSink sink;
    const int n = 1 + round * 7;
    for (int i = 0; i < n; ++i) {
      GlyphRecord r = g(std::string(1, char('a' + rng() % 3)), static_cast<float>(rng() % 50),
                        static_cast<float>(rng() % 50));
      if (rng() % 4 == 0) r.quad[rng() % 8] = specials[rng() % 9];
      if (rng() % 5 == 0) r.box.x0 = specials[rng() % 9];
      if (rng() % 6 == 0) {
        double angle = (rng() % 360) * 3.14159 / 180;
        r.dir = {std::cos(angle), std::sin(angle)};
        r.dir32 = {static_cast<float>(r.dir[0]), static_cast<float>(r.dir[1])};
        r.orientation = orientation_of(r.dir[0], r.dir[1]);
      }
      if (rng() % 7 == 0) sink.merged_pairs.emplace_back(rng() % (n + 2), rng() % (n + 2));
      if (rng() % 9 == 0) sink.begin_marked_content(std::string("x"));
      sink.add_glyph(std::move(r));
      if (rng() % 9 == 0) sink.end_marked_content();
    }
    auto page = finish_page_text(sink, 612, 792);
    ASSERT_EQ(page->line_ids.size(), page->chars.size());
    ASSERT_EQ(page->space_before.size(), page->chars.size());
    EXPECT_LE(page->chars.size(), static_cast<std::size_t>(n));
    for (std::size_t i = 1; i < page->line_ids.size(); ++i) EXPECT_GE(page->line_ids[i], page->line_ids[i - 1]);
  }
}

}  // namespace
}  // namespace kv::render
