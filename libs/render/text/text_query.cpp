#include "render/text/text_query.h"

#include <algorithm>
#include <cmath>

#include "render/text/text_order.h"
#include "render/text/text_unicode.h"

namespace kv::render {

std::string char_range_text(const PageText& page, std::size_t start, std::size_t end) {
  std::string out;
  const std::size_t n = page.chars.size();
  for (std::size_t i = start; i < end && i < n; ++i) {
    if (i != start) {
      if (page.line_ids[i] == page.line_ids[i - 1]) {
        if (page.space_before[i]) out.push_back(' ');
      } else {
        out.push_back('\n');
      }
    }
    out += page.chars[i].text;
  }
  return out;
}

std::string char_list_text(const PageText& page, const std::vector<std::size_t>& indices) {
  std::string out;
  bool first = true;
  std::size_t prev = 0;
  for (auto i : indices) {
    if (i >= page.chars.size()) continue;
    if (!first && (page.space_before[i] || i != prev + 1)) out.push_back(' ');
    out += page.chars[i].text;
    first = false;
    prev = i;
  }
  return out;
}

namespace {
struct Group {
  std::vector<std::size_t> indices;
  TextBox box;
  bool rtl = false;
};
}  // namespace

std::string collect_text_lines(const PageText& page, const std::vector<std::size_t>& indices) {
  std::vector<Group> groups;
  bool rotated = false;
  for (auto i : indices) {
    if (i >= page.chars.size()) continue;
    const TextChar& c = page.chars[i];
    if (std::fabs(c.dir[1]) > 0.15f) rotated = true;
    if (groups.empty() || page.line_ids[groups.back().indices.back()] != page.line_ids[i]) {
      groups.push_back({{i}, c.box, false});
    } else {
      Group& g = groups.back();
      g.indices.push_back(i);
      g.box.x0 = std::min(g.box.x0, c.box.x0);
      g.box.y0 = std::min(g.box.y0, c.box.y0);
      g.box.x1 = std::max(g.box.x1, c.box.x1);
      g.box.y1 = std::max(g.box.y1, c.box.y1);
    }
    if (has_rtl_char(c.text)) groups.back().rtl = true;
  }
  std::string out;
  if (rotated) {
    for (std::size_t k = 0; k < groups.size(); ++k) {
      if (k) out.push_back('\n');
      out += char_list_text(page, groups[k].indices);
    }
    return out;
  }
  std::vector<std::size_t> by_centre(groups.size());
  for (std::size_t k = 0; k < groups.size(); ++k) by_centre[k] = k;
  auto centre = [&](std::size_t k) { return (groups[k].box.y0 + groups[k].box.y1) / 2; };
  std::stable_sort(by_centre.begin(), by_centre.end(),
                   [&](std::size_t a, std::size_t b) { return total_less(centre(a), centre(b)); });
  std::vector<std::vector<std::size_t>> rows;
  float band0 = 0, band1 = 0;
  for (auto k : by_centre) {
    float c = centre(k);
    if (!rows.empty() && c >= band0 && c <= band1) {
      rows.back().push_back(k);
    } else {
      rows.push_back({k});
      band0 = groups[k].box.y0;
      band1 = groups[k].box.y1;
    }
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto& row = rows[r];
    bool rtl = std::all_of(row.begin(), row.end(), [&](std::size_t k) { return groups[k].rtl; });
    std::stable_sort(row.begin(), row.end(), [&](std::size_t a, std::size_t b) {
      return rtl ? total_less(groups[b].box.x0, groups[a].box.x0)
                 : total_less(groups[a].box.x0, groups[b].box.x0);
    });
    if (r) out.push_back('\n');
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (k) out.push_back('\t');
      out += char_list_text(page, groups[row[k]].indices);
    }
  }
  return out;
}

std::optional<std::pair<std::size_t, std::size_t>> word_range_at(const PageText& page,
                                                                 std::size_t index) {
  const std::size_t n = page.chars.size();
  if (index >= n) return std::nullopt;
  std::size_t p = index;
  while (p > 0 && !page.space_before[p] && page.line_ids[p - 1] == page.line_ids[p] &&
         !is_blank_text(page.chars[p - 1].text))
    --p;
  std::size_t q = index + 1;
  while (q < n && !page.space_before[q] && page.line_ids[q] == page.line_ids[q - 1] &&
         !is_blank_text(page.chars[q].text))
    ++q;
  return std::make_pair(p, q - 1);
}

std::vector<std::size_t> chars_in_rect(const PageText& page, float ax, float ay, float bx, float by) {
  float x0 = std::min(ax, bx), x1 = std::max(ax, bx);
  float y0 = std::min(ay, by), y1 = std::max(ay, by);
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < page.chars.size(); ++i) {
    const TextBox& b = page.chars[i].box;
    float cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2;
    if (cx >= x0 && cx <= x1 && cy >= y0 && cy <= y1) out.push_back(i);
  }
  return out;
}

std::optional<std::size_t> nearest_char_at_point(const PageText& page, float px, float py) {
  std::optional<std::size_t> best;
  float best_score = 0;
  for (std::size_t i = 0; i < page.chars.size(); ++i) {
    const TextBox& b = page.chars[i].box;
    float dx = px < b.x0 ? b.x0 - px : px > b.x1 ? px - b.x1 : 0.0f;
    float dy = py < b.y0 ? b.y0 - py : py > b.y1 ? py - b.y1 : 0.0f;
    float score = dx + 3 * dy;
    if (!best || score < best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

}  // namespace kv::render
