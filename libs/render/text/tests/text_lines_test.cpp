#include "render/text/text_lines.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "render/text/text_order.h"
#include "text_test_util.h"

namespace kv::render {
namespace {

using test::glyph;

std::vector<const TextChar*> refs(const std::vector<TextChar>& chars) {
  std::vector<const TextChar*> out;
  for (const auto& c : chars) out.push_back(&c);
  return out;
}

std::string render_lines(const std::vector<TextChar>& chars, const LineAssembly& a) {
  std::string out;
  for (std::size_t k = 0; k < a.order.size(); ++k) {
    if (k > 0 && a.line[k] != a.line[k - 1]) out += '\n';
    else if (a.space_before[k]) out += ' ';
    out += chars[a.order[k]].text;
  }
  return out;
}

TEST(TextLines, WordsLinesAndColumns) {
  auto chars = test::lines_of({"hello world", "second line"});
  auto left_col = chars;
  // A second column to the right, starting a little higher.
  for (auto& c : test::lines_of({"right col", "more"}, 200, 8)) chars.push_back(c);
  auto a = assemble_text_lines(refs(chars), {});
  EXPECT_EQ(render_lines(chars, a), "hello world\nsecond line\nright col\nmore");
  ASSERT_EQ(a.order.size(), chars.size());
}

TEST(TextLines, EmptyAndSingleGlyph) {
  EXPECT_TRUE(assemble_text_lines({}, {}).order.empty());
  std::vector<TextChar> one{glyph("a", 0, 0, 5, 10)};
  auto a = assemble_text_lines(refs(one), {});
  ASSERT_EQ(a.order.size(), 1u);
  EXPECT_EQ(a.space_before[0], 0);
}

TEST(TextLines, FakeBoldAndRepeatedRunsAreDropped) {
  // Interleaved copies, offset by 0.5 pt (below 0.2 x height 10).
  std::vector<TextChar> bold;
  for (int i = 0; i < 3; ++i) {
    bold.push_back(glyph(std::string(1, char('a' + i)), 10 + 6 * i, 10, 16 + 6 * i, 20));
    bold.push_back(glyph(std::string(1, char('a' + i)), 10.5f + 6 * i, 10.5f, 16.5f + 6 * i, 20.5f));
  }
  EXPECT_EQ(render_lines(bold, assemble_text_lines(refs(bold), {})), "abc");

  // A long word drawn twice in a row: the second copy is a duplicate run.
  auto word = test::lines_of({"duplicate"});
  auto twice = word;
  for (auto c : word) {
    c.box.x0 += 0.3f;
    c.box.x1 += 0.3f;
    twice.push_back(c);
  }
  EXPECT_EQ(render_lines(twice, assemble_text_lines(refs(twice), {})), "duplicate");

  // A space glyph drawn twice at one place survives twice.
  std::vector<TextChar> spaces{glyph(" ", 0, 0, 3, 10), glyph(" ", 0, 0, 3, 10)};
  EXPECT_EQ(assemble_text_lines(refs(spaces), {}).order.size(), 2u);
}

TEST(TextLines, CjkGetsNoSpacesAndCombiningMarkStaysBehindBase) {
  std::vector<TextChar> cjk;
  for (int i = 0; i < 4; ++i) cjk.push_back(glyph("\xE4\xB8\xAD", 10 + 11 * i, 0, 20 + 11 * i, 10));
  auto a = assemble_text_lines(refs(cjk), {});
  for (auto s : a.space_before) EXPECT_EQ(s, 0);

  std::vector<TextChar> marked{glyph("e", 0, 0, 6, 10), glyph("\xCC\x81", 3, 0, 3, 10),
                               glyph("x", 6, 0, 12, 10)};
  EXPECT_EQ(render_lines(marked, assemble_text_lines(refs(marked), {})), "e\xCC\x81x");
}

// The merge as plainly stated: rescan all pairs after every merge.
void merge_runs_plain(std::vector<AssembledLine>& runs) {
  for (;;) {
    bool merged = false;
    for (std::size_t a = 0; a < runs.size() && !merged; ++a)
      for (std::size_t b = 0; b < runs.size() && !merged; ++b) {
        if (a == b || !runs_qualify(runs[a], runs[b])) continue;
        merge_run_into(runs[a], runs[b]);
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(b));
        merged = true;
      }
    if (!merged) return;
  }
}

TEST(TextLines, IncrementalMergeMatchesFullRescan) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(0, 300), len(2, 60), hgt(5, 14);
  for (int round = 0; round < 200; ++round) {
    std::vector<AssembledLine> runs;
    int n = 5 + round % 60;
    for (int i = 0; i < n; ++i) {
      AssembledLine r;
      r.start = static_cast<std::uint64_t>(i);
      r.end = r.start + 1;
      float x = pos(rng), y = std::floor(pos(rng) / 20) * 12, h = hgt(rng);
      r.box = {x, y, x + len(rng), y + h};
      r.height = h;
      r.rtl = (rng() % 7) == 0;
      runs.push_back(r);
    }
    auto fast = runs, plain = runs;
    merge_runs(fast);
    merge_runs_plain(plain);
    ASSERT_EQ(fast.size(), plain.size()) << "round " << round;
    for (std::size_t i = 0; i < fast.size(); ++i) {
      EXPECT_EQ(fast[i].start, plain[i].start) << "round " << round;
      EXPECT_EQ(fast[i].extra, plain[i].extra) << "round " << round;
    }
  }
}

TEST(TextOrder, TotalOrderOfFloats) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(total_less(-0.0f, 0.0f));
  EXPECT_FALSE(total_less(0.0f, -0.0f));
  EXPECT_TRUE(total_less(inf, nan));
  EXPECT_TRUE(total_less(-nan, -inf));
  EXPECT_TRUE(total_less(-1.0f, 1.0f));

  std::vector<TextChar> chars{glyph("a", 5, 0, 6, 1), glyph("b", 5, 0, 6, 1), glyph("c", 1, 0, 2, 1)};
  auto r = refs(chars);
  CharRefs cr{&r};
  std::vector<std::uint64_t> stable{1, 0, 2};
  sort_char_left(cr, stable);
  EXPECT_EQ(stable, (std::vector<std::uint64_t>{2, 1, 0}));  // equal edges keep list order
  std::vector<std::uint64_t> by_pos{1, 0, 2};
  sort_char_left_then_position(cr, by_pos);
  EXPECT_EQ(by_pos, (std::vector<std::uint64_t>{2, 0, 1}));
}

TEST(DuplicateRunProbe, ToleranceBudgetAndSaturation) {
  std::vector<TextChar> chars{glyph("a", 0, 0, 5, 10), glyph("b", 5, 0, 10, 10),
                              glyph("a", 1, 1, 6, 11), glyph("b", 6, 1, 11, 11),
                              glyph("a", 2, 2, 7, 12), glyph("b", 7, 2, 12, 12)};
  auto r = refs(chars);
  RunProbeState st;
  st.chars = &r;
  st.runs = {{0, 2}};
  st.chain = {kNoRun};
  RunIndexKey key{run_text_hash(r, 0, 2), 0, 0};
  st.index[key] = 0;
  EXPECT_TRUE(find_duplicate_run(st, {2, 4}, key, 0, 0));   // 1 pt off: below 2 pt
  EXPECT_FALSE(find_duplicate_run(st, {4, 6}, key, 0, 0));  // 2 pt off: not below
  st.budget = 0;
  EXPECT_FALSE(find_duplicate_run(st, {2, 4}, key, 0, 0));
  EXPECT_EQ(saturating_add(std::numeric_limits<std::int32_t>::max(), 1),
            std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(saturating_cell(std::nan("")), 0);
}

}  // namespace
}  // namespace kv::render
