#include "render/text/text_reading_order.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "render/text/text_order.h"

namespace kv::render {
namespace {

constexpr std::uint64_t kNoPosition = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kMaxLineId = std::numeric_limits<std::uint32_t>::max();
// Directions within a cross product of 0.15 lie within about 8.6 degrees.
constexpr int kParallelDegrees = 10;

struct Dir {
  double x, y;
};
Dir dir_of(const GlyphRecord& g) { return {g.dir[0], g.dir[1]}; }
double along(Dir d, double x, double y) { return x * d.x + y * d.y; }
double across(Dir d, double x, double y) { return y * d.x - x * d.y; }

bool is_diagonal(const GlyphRecord& g) { return std::fabs(g.dir[0]) > 0.15 && std::fabs(g.dir[1]) > 0.15; }

bool parallel(Dir a, Dir b) {
  return a.x * b.x + a.y * b.y > 0 && std::fabs(a.x * b.y - a.y * b.x) <= 0.15;
}

// Along-values of the left-edge and right-edge midpoints, and the across range.
struct Extent {
  double start, end, lo, hi;
};
Extent extent(const GlyphRecord& g, Dir d) {
  const auto& q = g.quad;
  double l = along(d, (q[0] + q[6]) / 2, (q[1] + q[7]) / 2);
  double r = along(d, (q[2] + q[4]) / 2, (q[3] + q[5]) / 2);
  double lo = INFINITY, hi = -INFINITY;
  for (int k = 0; k < 4; ++k) {
    double a = across(d, q[2 * k], q[2 * k + 1]);
    lo = std::min(lo, a);
    hi = std::max(hi, a);
  }
  return {std::min(l, r), std::max(l, r), lo, hi};
}

TextBox frame_box(const TextBox& b, std::uint64_t orientation, float W, float H) {
  switch (orientation) {
    case 1: return {b.y0, W - b.x1, b.y1, W - b.x0};
    case 2: return {W - b.x1, H - b.y1, W - b.x0, H - b.y0};
    case 3: return {H - b.y1, b.x0, H - b.y0, b.x1};
    default: return b;
  }
}

std::vector<BlockRecord> orientation_blocks(const std::vector<GlyphRecord>& segs,
                                            const std::array<std::vector<std::uint64_t>, 4>& buckets, float W,
                                            float H, const QuadAttributes& attributes) {
  std::vector<BlockRecord> blocks;
  for (std::uint8_t o = 0; o < 4; ++o) {
    if (buckets[o].empty()) continue;
    std::vector<TextBox> frames;
    frames.reserve(buckets[o].size());
    for (auto i : buckets[o]) frames.push_back(frame_box(segs[i].box, o, W, H));
    blocks.push_back(assemble_group(segs, buckets[o], frames, true, o, attributes));
  }
  std::stable_sort(blocks.begin(), blocks.end(),
                   [](const BlockRecord& a, const BlockRecord& b) { return total_less(a.top, b.top); });
  return blocks;
}

BlockRecord rotated_line(const std::vector<GlyphRecord>& segs, const std::vector<std::uint64_t>& group,
                         bool curved, Dir group_dir, const QuadAttributes& attributes) {
  std::vector<TextBox> frames;
  frames.reserve(group.size());
  if (!curved) {
    for (auto i : group) {
      Extent e = extent(segs[i], group_dir);
      frames.push_back({static_cast<float>(e.start), static_cast<float>(e.lo), static_cast<float>(e.end),
                        static_cast<float>(e.hi)});
    }
  } else {
    double X = 0, Y = 0;
    for (std::size_t k = 0; k < group.size(); ++k) {
      const GlyphRecord& g = segs[group[k]];
      Extent e = extent(g, dir_of(g));
      if (k > 0) {
        const GlyphRecord& p = segs[group[k - 1]];
        Dir pd = dir_of(p);
        Extent prev = extent(p, pd);
        Extent here = extent(g, pd);
        X += here.start - prev.start;
        Y += (here.lo + here.hi) / 2 - (prev.lo + prev.hi) / 2;
      }
      double h = e.hi - e.lo;
      frames.push_back({static_cast<float>(X), static_cast<float>(Y - h / 2), static_cast<float>(X + e.end - e.start),
                        static_cast<float>(Y + h / 2)});
    }
  }
  return assemble_group(segs, group, frames, false, 0, attributes);
}

void append_line_chars(PageText& page, std::vector<TextChar>& chars, std::vector<char>& emitted,
                       const std::vector<std::uint64_t>& order, const std::vector<std::uint32_t>& lines,
                       const std::vector<std::uint8_t>& flags) {
  std::uint32_t base = 0;
  if (!page.line_ids.empty()) base = page.line_ids.back() == kMaxLineId ? kMaxLineId : page.line_ids.back() + 1;
  std::size_t n = std::min({order.size(), lines.size(), flags.size()});
  for (std::size_t i = 0; i < n; ++i) {
    auto s = order[i];
    if (s >= chars.size() || emitted[s]) continue;
    emitted[s] = 1;
    page.chars.push_back(std::move(chars[s]));
    std::uint64_t id = static_cast<std::uint64_t>(base) + lines[i];
    page.line_ids.push_back(id > kMaxLineId ? kMaxLineId : static_cast<std::uint32_t>(id));
    page.space_before.push_back(flags[i]);
  }
}

}  // namespace

bool segments_link(const GlyphRecord& a, const GlyphRecord& b) {
  Dir da = dir_of(a), db = dir_of(b);
  if (!(std::fabs(da.x * db.y - da.y * db.x) < da.x * db.x + da.y * db.y)) return false;
  Extent ea = extent(a, da), eb_own = extent(b, db), eb = extent(b, da);
  double t = std::max(std::min(ea.hi - ea.lo, eb_own.hi - eb_own.lo), 0.1);
  if (!(std::fabs((ea.lo + ea.hi) / 2 - (eb.lo + eb.hi) / 2) < 0.5 * t)) return false;
  return eb.start - ea.end < 3 * t && eb.start > ea.start - 2 * t;
}

BlockRecord assemble_group(const std::vector<GlyphRecord>& segs, const std::vector<std::uint64_t>& indices,
                           const std::vector<TextBox>& frames, bool rotated_frame, std::uint8_t orientation,
                           const QuadAttributes& attributes) {
  BlockRecord block;
  block.rotated_frame = rotated_frame;
  block.orientation = orientation;
  std::vector<TextChar> assembly(indices.size());
  std::vector<const TextChar*> refs(indices.size());
  std::vector<std::optional<SpaceMetrics>> metrics(indices.size());
  for (std::size_t k = 0; k < indices.size(); ++k) {
    const GlyphRecord& g = segs[indices[k]];
    if (total_less(g.box.y0, block.top)) block.top = g.box.y0;
    assembly[k].text = g.text;
    assembly[k].box = frames[k];
    assembly[k].quad = g.quad;
    assembly[k].dir = g.dir32;
    refs[k] = &assembly[k];
    auto it = attributes.find(g.quad);
    if (it != attributes.end()) metrics[k] = it->second;
  }
  LineAssembly lines = assemble_text_lines(refs, metrics);
  block.order.reserve(lines.order.size());
  for (auto p : lines.order) block.order.push_back(indices[p]);
  block.line_no = std::move(lines.line);
  block.space_flags = std::move(lines.space_before);
  return block;
}

void assemble_reading_order(std::vector<TextChar>& chars, const std::vector<GlyphRecord>& segs, float W,
                            float H, const QuadAttributes& attributes, PageText& page) {
  const std::size_t n = segs.size();
  std::vector<char> marked(n, 0);
  std::vector<std::vector<std::uint64_t>> curved;
  // 1. Curved chains: consecutive linked segments whose direction turns.
  for (std::size_t i = 0; i < n;) {
    std::size_t j = i + 1;
    while (j < n && segments_link(segs[j - 1], segs[j])) ++j;
    if (j - i >= 2) {
      bool any_diagonal = false, all_parallel = true;
      for (std::size_t k = i; k < j; ++k) {
        any_diagonal = any_diagonal || is_diagonal(segs[k]);
        all_parallel = all_parallel && parallel(dir_of(segs[i]), dir_of(segs[k]));
      }
      if (any_diagonal && !all_parallel) {
        std::vector<std::uint64_t> chain;
        for (std::size_t k = i; k < j; ++k) {
          marked[k] = 1;
          chain.push_back(k);
        }
        curved.push_back(std::move(chain));
      }
    }
    i = j;
  }
  // 2. Diagonal groups and orientation buckets.
  std::vector<std::pair<Dir, std::vector<std::uint64_t>>> diagonal;
  std::array<std::vector<std::uint64_t>, 4> buckets;
  // Groups by the whole degree of their direction: a parallel direction is
  // less than 9 degrees away, so only nearby degrees are looked at, and the
  // first parallel group in creation order is found without a scan of all.
  std::array<std::vector<std::size_t>, 360> by_degree;
  auto degree_of = [](Dir d) {
    double a = std::atan2(d.y, d.x) * 180.0 / 3.14159265358979323846;
    return std::isfinite(a) ? static_cast<int>(std::floor(a + 180.0)) % 360 : 0;
  };
  for (std::size_t i = 0; i < n; ++i) {
    if (marked[i]) continue;
    if (is_diagonal(segs[i])) {
      const Dir d = dir_of(segs[i]);
      const int deg = degree_of(d);
      std::size_t found = diagonal.size();
      for (int k = -kParallelDegrees; k <= kParallelDegrees; ++k) {
        for (auto g : by_degree[static_cast<std::size_t>((deg + k + 360) % 360)]) {
          if (g < found && parallel(diagonal[g].first, d)) found = g;
        }
      }
      if (found == diagonal.size()) {
        by_degree[static_cast<std::size_t>(deg)].push_back(diagonal.size());
        diagonal.push_back({d, {i}});
      } else {
        diagonal[found].second.push_back(i);
      }
    } else {
      buckets[segs[i].orientation & 3].push_back(i);
    }
  }
  // 3. Orientation blocks; 4. rotated lines.
  std::vector<BlockRecord> blocks = orientation_blocks(segs, buckets, W, H, attributes);
  std::vector<BlockRecord> rotated;
  for (const auto& chain : curved) rotated.push_back(rotated_line(segs, chain, true, {1, 0}, attributes));
  for (const auto& [d, group] : diagonal) rotated.push_back(rotated_line(segs, group, false, d, attributes));

  // 5. Positions of every segment in a page order where all text is axis-aligned.
  std::vector<std::uint64_t> position(n, kNoPosition);
  std::vector<std::uint64_t> rotated_key;
  if (!rotated.empty()) {
    std::array<std::vector<std::uint64_t>, 4> all;
    for (std::size_t i = 0; i < n; ++i) all[segs[i].orientation & 3].push_back(i);
    std::uint64_t next = 0;
    for (const auto& b : orientation_blocks(segs, all, W, H, attributes))
      for (auto s : b.order)
        if (s < n && position[s] == kNoPosition) position[s] = next++;
    for (const auto& r : rotated) {
      std::uint64_t key = kNoPosition;
      for (auto s : r.order)
        if (s < n) key = std::min(key, position[s]);
      rotated_key.push_back(key);
    }
    std::vector<std::size_t> idx(rotated.size());
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) { return rotated_key[a] < rotated_key[b]; });
    std::vector<BlockRecord> sorted;
    std::vector<std::uint64_t> keys;
    for (auto k : idx) {
      sorted.push_back(std::move(rotated[k]));
      keys.push_back(rotated_key[k]);
    }
    rotated = std::move(sorted);
    rotated_key = std::move(keys);
  }

  // 6. Emission.
  std::vector<char> emitted(chars.size(), 0);
  std::size_t next_rotated = 0;
  auto emit_rotated_before = [&](std::uint64_t key) {
    while (next_rotated < rotated.size() && rotated_key[next_rotated] < key) {
      const auto& r = rotated[next_rotated++];
      append_line_chars(page, chars, emitted, r.order, r.line_no, r.space_flags);
    }
  };
  for (const auto& b : blocks) {
    for (std::size_t i = 0; i < b.order.size();) {
      std::size_t j = i;
      std::uint64_t key = kNoPosition;
      while (j < b.order.size() && b.line_no[j] == b.line_no[i]) {
        if (!rotated.empty() && b.order[j] < n) key = std::min(key, position[b.order[j]]);
        ++j;
      }
      emit_rotated_before(key);
      std::vector<std::uint64_t> order(b.order.begin() + static_cast<std::ptrdiff_t>(i),
                                       b.order.begin() + static_cast<std::ptrdiff_t>(j));
      std::vector<std::uint32_t> zeros(order.size(), 0);
      std::vector<std::uint8_t> flags(b.space_flags.begin() + static_cast<std::ptrdiff_t>(i),
                                      b.space_flags.begin() + static_cast<std::ptrdiff_t>(j));
      append_line_chars(page, chars, emitted, order, zeros, flags);
      i = j;
    }
  }
  while (next_rotated < rotated.size()) {
    const auto& r = rotated[next_rotated++];
    append_line_chars(page, chars, emitted, r.order, r.line_no, r.space_flags);
  }
}

}  // namespace kv::render
