#include "render/text/selection_rects.h"

#include <algorithm>
#include <unordered_set>

#include "render/text/text_order.h"

namespace kv::render {

namespace {

// The page-text frame is never taken as smaller than this, so a degenerate
// page gives large coordinates instead of a division by zero.
constexpr float kMinFrameSize = 0.001f;

TextBox unite(const TextBox& a, const TextBox& b) {
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

}  // namespace

SelectionOrder selection_visual_order(const PageText& page, const std::vector<std::size_t>& selected) {
  SelectionOrder out;
  const std::unordered_set<std::size_t> chosen(selected.begin(), selected.end());
  std::unordered_set<std::uint32_t> handled;
  const std::size_t n = std::min(page.chars.size(), page.line_ids.size());
  for (std::size_t idx : selected) {
    if (idx >= n) continue;
    const std::uint32_t line = page.line_ids[idx];
    if (!handled.insert(line).second) continue;
    std::size_t s = idx, e = idx + 1;
    while (s > 0 && page.line_ids[s - 1] == line) --s;
    while (e < n && page.line_ids[e] == line) ++e;
    bool all = true;
    for (std::size_t i = s; i < e && all; ++i) all = chosen.count(i) > 0;
    if (all) continue;
    const auto dir = page.chars[s].dir;
    std::vector<std::size_t> visual;
    for (std::size_t i = s; i < e; ++i) visual.push_back(i);
    auto key = [&](std::size_t i) {
      const TextBox& b = page.chars[i].box;
      return (b.x0 + b.x1) * dir[0] + (b.y0 + b.y1) * dir[1];
    };
    std::stable_sort(visual.begin(), visual.end(),
                     [&](std::size_t a, std::size_t b) { return total_less(key(a), key(b)); });
    auto& prefix = out.unselected_before[line];
    prefix.assign(visual.size() + 1, 0);
    for (std::size_t k = 0; k < visual.size(); ++k) {
      const bool sel = chosen.count(visual[k]) > 0;
      if (sel) out.position[visual[k]] = k;
      prefix[k + 1] = prefix[k] + (sel ? 0 : 1);
    }
  }
  return out;
}

std::vector<TextBox> char_list_rects(const PageText& page, const std::vector<std::size_t>& indices) {
  struct Rect {
    TextBox box;
    std::size_t last = 0, lo = 0, hi = 0;
    std::uint32_t line = 0;
  };
  const SelectionOrder order = selection_visual_order(page, indices);
  std::vector<Rect> rects;
  const std::size_t n = std::min(page.chars.size(), page.line_ids.size());
  for (std::size_t i : indices) {
    if (i >= n) break;
    const std::uint32_t line = page.line_ids[i];
    auto pos_it = order.position.find(i);
    const std::size_t v = pos_it == order.position.end() ? 0 : pos_it->second;
    bool extend = false;
    std::size_t lo = v, hi = v;
    if (!rects.empty() && rects.back().line == line && rects.back().last + 1 == i) {
      const Rect& cur = rects.back();
      lo = std::min(v, cur.lo);
      hi = std::max(v, cur.hi);
      auto table = order.unselected_before.find(line);
      if (table == order.unselected_before.end()) {
        extend = true;
      } else {
        const auto& t = table->second;
        extend = hi + 1 < t.size() && t[lo] == t[hi + 1];
      }
    }
    if (extend) {
      Rect& cur = rects.back();
      cur.last = i;
      cur.lo = lo;
      cur.hi = hi;
      cur.box = unite(cur.box, page.chars[i].box);
    } else {
      rects.push_back({page.chars[i].box, i, v, v, line});
    }
  }
  std::vector<TextBox> out;
  out.reserve(rects.size());
  for (const auto& r : rects) out.push_back(r.box);
  return out;
}

std::vector<TextBox> char_range_rects(const PageText& page, std::size_t start, std::size_t end) {
  std::vector<std::size_t> indices;
  if (end > start) {
    // Indices past the characters end the walk anyway.
    end = std::min(end, std::max(start, page.chars.size()) + 1);
    for (std::size_t i = start; i < end; ++i) indices.push_back(i);
  }
  return char_list_rects(page, indices);
}

std::array<PagePoint, 4> image_rect_to_page_quad(const PageQuadFrame& f, std::array<float, 2> a,
                                                 std::array<float, 2> b) {
  const float w = std::max(f.width, kMinFrameSize);
  const float h = std::max(f.height, kMinFrameSize);
  const float wp = f.x1 - f.x0;
  const float hp = f.y1 - f.y0;
  auto map = [&](float x, float y) -> PagePoint {
    const float fx = x / w, fy = y / h;
    float px, py;
    switch (f.rotation) {
      case 90:
        px = f.x0 + fy * wp;
        py = f.y1 - (1 - fx) * hp;
        break;
      case 180:
        px = f.x0 + (1 - fx) * wp;
        py = f.y1 - (1 - fy) * hp;
        break;
      case 270:
        px = f.x0 + (1 - fy) * wp;
        py = f.y1 - fx * hp;
        break;
      default:
        px = f.x0 + fx * wp;
        py = f.y1 - fy * hp;
        break;
    }
    return {static_cast<double>(px), static_cast<double>(py)};
  };
  return {map(a[0], a[1]), map(b[0], a[1]), map(a[0], b[1]), map(b[0], b[1])};
}

}  // namespace kv::render
