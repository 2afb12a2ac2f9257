#include "render/text/layout_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <unicode/uchar.h>

#include "render/text/text_order.h"
#include "render/text/text_unicode.h"

namespace kv::render {

namespace {

// Lines whose vertical centre lies in the top or bottom 8 % of the page are
// running heads and feet; they never join body paragraphs.
constexpr float kHeaderZone = 0.08f;
constexpr float kFooterZone = 0.92f;
// Lines closer than this fraction of the typical line height join a block.
constexpr float kBlockGap = 0.5f;
// A block joins a column when it overlaps it by this part of the narrower.
constexpr float kColumnOverlap = 0.3f;
// Selection boxes this close merge into one.
constexpr float kMergeSlack = 0.05f;
// A line is never thinner than this when taking the typical line height.
constexpr float kMinLineHeight = 0.1f;

enum class Strong { None, Ltr, Rtl };

Strong glyph_direction(char32_t c) {
  switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
      return Strong::Rtl;
    case U_LEFT_TO_RIGHT:
    case U_ARABIC_NUMBER:
    case U_EUROPEAN_NUMBER:
      return Strong::Ltr;
    default:
      return Strong::None;
  }
}

void count_strong(const std::vector<char32_t>& cps, std::size_t& rtl, std::size_t& ltr) {
  for (char32_t c : cps) {
    auto d = strong_direction(c);
    if (d == StrongDir::Rtl) ++rtl;
    if (d == StrongDir::Ltr) ++ltr;
  }
}

TextBox unite(const TextBox& a, const TextBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

float score(const TextBox& b, float px, float py) {
  float dx = std::max({0.0f, b.x0 - px, px - b.x1});
  float dy = std::max({0.0f, b.y0 - py, py - b.y1});
  return 3 * dy + dx;
}

}  // namespace

TextLayout build_text_layout(const PageText& page) {
  TextLayout out;
  const auto& chars = page.chars;
  const std::size_t n = chars.size();
  auto line_of = [&](std::size_t i) {
    return i < page.line_ids.size() ? page.line_ids[i] : std::numeric_limits<std::uint32_t>::max();
  };
  std::size_t start = 0;
  while (start < n) {
    std::size_t end = start + 1;
    while (end < n && line_of(end) == line_of(start)) ++end;
    bool all_blank = true;
    for (std::size_t i = start; i < end && all_blank; ++i) all_blank = is_blank_text(chars[i].text);
    if (all_blank) {
      start = end;
      continue;
    }
    std::vector<std::vector<char32_t>> cps(end - start);
    std::size_t rtl = 0, ltr = 0;
    for (std::size_t i = start; i < end; ++i) {
      cps[i - start] = utf8_code_points(chars[i].text);
      count_strong(cps[i - start], rtl, ltr);
    }
    const bool line_rtl = rtl > ltr;
    if (!out.lines.empty()) out.glyphs.push_back({std::nullopt, U'\n', line_rtl});
    LayoutLine line;
    line.char_start = start;
    line.char_end = end;
    line.glyph_start = out.glyphs.size();
    line.rtl = line_rtl;
    line.box = chars[start].box;
    for (std::size_t i = start; i < end; ++i) {
      const TextChar& c = chars[i];
      const std::size_t e = i - start;
      if (e > 0 && i < page.space_before.size() && page.space_before[i]) {
        const TextChar& p = chars[i - 1];
        float a, b;
        if (c.box.x0 > p.box.x0) {
          a = p.box.x1;
          b = c.box.x0;
        } else {
          a = c.box.x1;
          b = p.box.x0;
        }
        out.glyphs.push_back({TextBox{std::min(a, b), c.box.y0, std::max(a, b), c.box.y1}, U' ', line_rtl});
      }
      bool char_rtl = line_rtl;
      for (char32_t cp : cps[e]) {
        auto d = glyph_direction(cp);
        if (d != Strong::None) {
          char_rtl = d == Strong::Rtl;
          break;
        }
      }
      const std::size_t count = cps[e].size();
      const std::size_t k = std::max<std::size_t>(count, 1);
      const float slice = (c.box.x1 - c.box.x0) / static_cast<float>(k);
      for (std::size_t j = 0; j < count; ++j) {
        std::size_t s = char_rtl ? k - 1 - j : j;
        float x0 = c.box.x0 + slice * static_cast<float>(s);
        out.glyphs.push_back({TextBox{x0, c.box.y0, x0 + slice, c.box.y1}, cps[e][j], char_rtl});
      }
      line.box = unite(line.box, c.box);
    }
    line.glyph_end = out.glyphs.size();
    const float h = page.height;
    if (h > 0) {
      float m = (line.box.y0 + line.box.y1) / 2;
      line.zone = m < kHeaderZone * h ? LayoutZone::Top : m > kFooterZone * h ? LayoutZone::Bottom : LayoutZone::Body;
    }
    out.lines.push_back(line);
    start = end;
  }

  // Typical line height.
  float typical = 1;
  if (!out.lines.empty()) {
    std::vector<float> heights;
    for (const auto& l : out.lines) heights.push_back(std::max(l.box.y1 - l.box.y0, kMinLineHeight));
    std::sort(heights.begin(), heights.end(), total_less);
    typical = heights[heights.size() / 2];
  }

  // Blocks.
  for (std::size_t li = 0; li < out.lines.size(); ++li) {
    const LayoutLine& line = out.lines[li];
    bool joined = false;
    if (!out.blocks.empty()) {
      TextBlock& b = out.blocks.back();
      const LayoutLine& last = out.lines[b.line_end - 1];
      float g = line.box.y0 - last.box.y1;
      if (line.rtl == last.rtl && line.zone == last.zone && g >= -kBlockGap * typical && g <= kBlockGap * typical &&
          std::min(line.box.x1, last.box.x1) > std::max(line.box.x0, last.box.x0)) {
        b.line_end = li + 1;
        b.box = unite(b.box, line.box);
        joined = true;
      }
    }
    if (!joined) out.blocks.push_back({li, li + 1, line.box, line.rtl});
  }

  // Columns.
  for (std::size_t bi = 0; bi < out.blocks.size(); ++bi) {
    const TextBox& b = out.blocks[bi].box;
    bool joined = false;
    for (auto& col : out.columns) {
      const TextBox& c = col.box;
      float overlap = std::min(b.x1, c.x1) - std::max(b.x0, c.x0);
      if (overlap > kColumnOverlap * std::min(b.x1 - b.x0, c.x1 - c.x0)) {
        col.blocks.push_back(bi);
        col.box = unite(col.box, b);
        joined = true;
        break;
      }
    }
    if (!joined) out.columns.push_back({{bi}, b});
  }

  std::size_t rtl = 0, ltr = 0;
  std::vector<char32_t> all;
  all.reserve(out.glyphs.size());
  for (const auto& g : out.glyphs) all.push_back(g.code_point);
  count_strong(all, rtl, ltr);
  const bool page_rtl = rtl > ltr;
  std::stable_sort(out.columns.begin(), out.columns.end(), [&](const TextColumn& a, const TextColumn& b) {
    return page_rtl ? total_less(b.box.x0, a.box.x0) : total_less(a.box.x0, b.box.x0);
  });
  for (char32_t c : all) append_utf8(out.text, c);
  return out;
}

const TextLayout& LayoutSlot::get(const PageText& page) {
  std::call_once(once_, [&] { layout_ = build_text_layout(page); });
  return layout_;
}

std::shared_ptr<LayoutSlot> make_layout_slot() { return std::make_shared<LayoutSlot>(); }

const TextLayout& page_text_layout(const PageText& page) { return page.layout_slot->get(page); }

std::optional<std::size_t> caret_at_point(const TextLayout& layout, float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y) || layout.lines.empty()) return std::nullopt;
  std::size_t best_line = 0;
  float best = score(layout.lines[0].box, x, y);
  for (std::size_t i = 1; i < layout.lines.size(); ++i) {
    float s = score(layout.lines[i].box, x, y);
    if (s < best) {
      best = s;
      best_line = i;
    }
  }
  const LayoutLine& line = layout.lines[best_line];
  if (!(line.glyph_start < line.glyph_end && line.glyph_end <= layout.glyphs.size())) return std::nullopt;
  std::optional<std::size_t> pick;
  float pick_score = 0;
  for (std::size_t g = line.glyph_start; g < line.glyph_end; ++g) {
    if (!layout.glyphs[g].box) continue;
    float s = score(*layout.glyphs[g].box, x, y);
    if (!pick || s < pick_score) {
      pick = g;
      pick_score = s;
    }
  }
  if (!pick) return std::nullopt;
  const LayoutGlyph& g = layout.glyphs[*pick];
  const bool right_of_middle = x > (g.box->x0 + g.box->x1) / 2;
  return *pick + ((g.rtl ? !right_of_middle : right_of_middle) ? 1 : 0);
}

std::optional<std::size_t> page_text_hit_test(const PageText& page, float x, float y) {
  return caret_at_point(page_text_layout(page), x, y);
}

std::vector<TextBox> glyph_range_rects(const TextLayout& layout, std::size_t start, std::size_t end) {
  std::vector<TextBox> out;
  std::vector<TextBox> boxes;
  for (const auto& line : layout.lines) {
    std::size_t s = std::max(start, line.glyph_start);
    std::size_t e = std::min(end, line.glyph_end);
    if (e < s || e > layout.glyphs.size()) continue;
    boxes.clear();
    for (std::size_t g = s; g < e; ++g)
      if (layout.glyphs[g].box) boxes.push_back(*layout.glyphs[g].box);
    if (boxes.empty()) continue;
    std::stable_sort(boxes.begin(), boxes.end(),
                     [](const TextBox& a, const TextBox& b) { return total_less(a.x0, b.x0); });
    TextBox cur = boxes[0];
    for (std::size_t i = 1; i < boxes.size(); ++i) {
      if (cur.x1 + kMergeSlack >= boxes[i].x0) {
        cur = unite(cur, boxes[i]);
      } else {
        out.push_back(cur);
        cur = boxes[i];
      }
    }
    out.push_back(cur);
  }
  return out;
}

std::string glyph_range_text(const TextLayout& layout, std::size_t start, std::size_t end) {
  std::string out;
  if (end < start || end > layout.glyphs.size() || start == end) return out;
  for (std::size_t g = start; g < end; ++g) append_utf8(out, layout.glyphs[g].code_point);
  return out;
}

}  // namespace kv::render
