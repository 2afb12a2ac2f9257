#include "render/text/text_lines.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <set>
#include <unordered_map>

#include "render/text/rtl_repair.h"
#include "render/text/text_unicode.h"

namespace kv::render {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint64_t kNoGlyph = std::numeric_limits<std::uint64_t>::max();
// Glyphs compared with each new glyph for the fake-bold duplicate test.
constexpr int kDuplicateLookBack = 4;
// Comparisons per glyph when looking for overlapping ranges of a line.
constexpr std::uint64_t kOverlapBudgetPerGlyph = 16;

float height_of(const TextBox& b) { return std::max(b.y1 - b.y0, 0.1f); }

// min/max that keep the finite operand when the other is NaN.
float fmax_keep(float a, float b) { return std::isnan(b) ? a : (std::isnan(a) ? b : std::max(a, b)); }

void union_into(TextBox& a, const TextBox& b) {
  if (b.x0 < a.x0) a.x0 = b.x0;
  if (b.y0 < a.y0) a.y0 = b.y0;
  if (b.x1 > a.x1) a.x1 = b.x1;
  if (b.y1 > a.y1) a.y1 = b.y1;
}

bool only_white_space(const std::string& t) { return !t.empty() && is_blank_text(t); }

}  // namespace

std::size_t RunIndexKeyHash::operator()(const RunIndexKey& k) const noexcept {
  std::uint64_t h = k.hash;
  h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.cx)) << 32) |
       static_cast<std::uint32_t>(k.cy);
  h *= 0x9E3779B97F4A7C15ull;
  return static_cast<std::size_t>(h ^ (h >> 29));
}

std::int32_t saturating_cell(double v) {
  if (std::isnan(v)) return 0;
  v = std::floor(v);
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

std::int32_t saturating_add(std::int32_t a, std::int32_t b) {
  std::int64_t s = static_cast<std::int64_t>(a) + b;
  if (s > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (s < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(s);
}

std::uint64_t run_text_hash(const std::vector<const TextChar*>& chars, std::uint64_t start,
                            std::uint64_t end) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto feed = [&](unsigned char byte) {
    h ^= byte;
    h *= 0x100000001b3ull;
  };
  for (std::uint64_t i = start; i < end && i < chars.size(); ++i) {
    const std::string& t = chars[i]->text;
    std::uint64_t len = t.size();
    for (int b = 0; b < 8; ++b) feed(static_cast<unsigned char>(len >> (8 * b)));
    for (char c : t) feed(static_cast<unsigned char>(c));
  }
  return h;
}

bool find_duplicate_run(RunProbeState& st, std::pair<std::uint64_t, std::uint64_t> run,
                        const RunIndexKey& key, int dx, int dy) {
  RunIndexKey probe{key.hash, saturating_add(key.cx, dx), saturating_add(key.cy, dy)};
  auto found = st.index.find(probe);
  if (found == st.index.end()) return false;
  const auto& chars = *st.chars;
  std::uint64_t new_len = run.second > run.first ? run.second - run.first : 0;
  std::uint64_t r = found->second;
  while (r < st.runs.size()) {
    if (st.budget == 0) return false;
    --st.budget;
    auto [s, e] = st.runs[r];
    std::uint64_t len = e > s ? e - s : 0;
    if (len == new_len) {
      bool all = true;
      for (std::uint64_t i = 0; i < len && all; ++i) {
        std::uint64_t a = s + i, b = run.first + i;
        if (a >= chars.size() || b >= chars.size()) {
          all = false;
          break;
        }
        const TextChar& old_c = *chars[a];
        const TextChar& new_c = *chars[b];
        float tol = 0.2f * height_of(new_c.box);
        all = old_c.text == new_c.text && std::fabs(old_c.box.x0 - new_c.box.x0) < tol &&
              std::fabs(old_c.box.y0 - new_c.box.y0) < tol;
      }
      if (all) return true;
    }
    if (r >= st.chain.size()) return false;
    r = st.chain[r];
  }
  return false;
}

// ---------------------------------------------------------------- run merging

bool runs_qualify(const AssembledLine& a, const AssembledLine& b) {
  float gap = fmax_keep(b.box.x0 - a.box.x1, a.box.x0 - b.box.x1);
  bool finite = std::isfinite(a.box.x0) && std::isfinite(a.box.y0) && std::isfinite(a.box.x1) &&
                std::isfinite(a.box.y1) && std::isfinite(b.box.x0) && std::isfinite(b.box.y0) &&
                std::isfinite(b.box.x1) && std::isfinite(b.box.y1);
  if (finite && (a.rtl || b.rtl)) {
    float m_box = std::max(std::min(a.box.y1 - a.box.y0, b.box.y1 - b.box.y0), 0.1f);
    float overlap = std::min(a.box.y1, b.box.y1) - std::max(a.box.y0, b.box.y0);
    if (overlap >= 0.5f * m_box && gap < 1.2f * m_box) return true;
  }
  float m_run = std::min(a.height, b.height);
  float ca = (a.box.y0 + a.box.y1) / 2, cb = (b.box.y0 + b.box.y1) / 2;
  return std::fabs(ca - cb) < 0.3f * m_run && std::fabs(a.height / b.height - 1.0f) < 0.35f &&
         gap < 1.2f * m_run;
}

void merge_run_into(AssembledLine& a, const AssembledLine& b) {
  union_into(a.box, b.box);
  if (b.height > a.height) a.height = b.height;
  a.extra.emplace_back(b.start, b.end);
  a.extra.insert(a.extra.end(), b.extra.begin(), b.extra.end());
  a.rtl = a.rtl || b.rtl;
}

namespace {

// A uniform grid over run boxes. A run that grows is entered again in its
// new cells; stale entries are skipped through the live flags and a stamp.
class RunGrid {
 public:
  RunGrid(const std::vector<AssembledLine>& runs) : runs_(runs) {
    std::vector<float> heights;
    for (const auto& r : runs)
      if (std::isfinite(r.height)) heights.push_back(r.height);
    if (!heights.empty()) {
      std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
      cell_ = std::max(heights[heights.size() / 2] * 4.0f, 1.0f);
    }
    stamp_.assign(runs.size(), 0);
    for (std::size_t i = 0; i < runs.size(); ++i) insert(i);
  }

  void insert(std::size_t i) {
    const TextBox& b = runs_[i].box;
    if (!usable(b)) {
      wild_.push_back(i);
      return;
    }
    auto [x0, y0, x1, y1] = cells(b, 0);
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerRun) {
      wild_.push_back(i);
      return;
    }
    for (auto x = x0; x <= x1; ++x)
      for (auto y = y0; y <= y1; ++y) grid_[key(x, y)].push_back(i);
  }

  // Live runs near `b` (a superset of those that can qualify with it).
  template <typename Fn>
  void near(const AssembledLine& line, const std::vector<char>& live, Fn fn) {
    ++epoch_;
    auto visit = [&](std::size_t j) {
      if (!live[j] || stamp_[j] == epoch_) return;
      stamp_[j] = epoch_;
      fn(j);
    };
    for (auto j : wild_) visit(j);
    if (!usable(line.box)) {
      for (std::size_t j = 0; j < runs_.size(); ++j) visit(j);
      return;
    }
    float reach = 1.3f * std::max({line.box.y1 - line.box.y0, line.height, 0.1f});
    auto [x0, y0, x1, y1] = cells(line.box, reach);
    if (static_cast<std::int64_t>(x1 - x0 + 1) * (y1 - y0 + 1) > kMaxCellsPerRun * 4) {
      for (std::size_t j = 0; j < runs_.size(); ++j) visit(j);
      return;
    }
    for (auto x = x0; x <= x1; ++x)
      for (auto y = y0; y <= y1; ++y) {
        auto it = grid_.find(key(x, y));
        if (it == grid_.end()) continue;
        for (auto j : it->second) visit(j);
      }
  }

 private:
  // A run spread over more cells than this is checked against every run
  // instead of being entered cell by cell.
  static constexpr std::int64_t kMaxCellsPerRun = 4096;

  static bool usable(const TextBox& b) {
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1) &&
           std::fabs(b.x0) < 1e7f && std::fabs(b.x1) < 1e7f && std::fabs(b.y0) < 1e7f &&
           std::fabs(b.y1) < 1e7f;
  }
  std::array<std::int64_t, 4> cells(const TextBox& b, float pad) const {
    return {static_cast<std::int64_t>(std::floor((std::min(b.x0, b.x1) - pad) / cell_)),
            static_cast<std::int64_t>(std::floor((std::min(b.y0, b.y1) - pad) / cell_)),
            static_cast<std::int64_t>(std::floor((std::max(b.x0, b.x1) + pad) / cell_)),
            static_cast<std::int64_t>(std::floor((std::max(b.y0, b.y1) + pad) / cell_))};
  }
  static std::uint64_t key(std::int64_t x, std::int64_t y) {
    return (static_cast<std::uint64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
  }

  const std::vector<AssembledLine>& runs_;
  float cell_ = 16.0f;
  std::unordered_map<std::uint64_t, std::vector<std::size_t>> grid_;
  std::vector<std::size_t> wild_;
  std::vector<std::uint64_t> stamp_;
  std::uint64_t epoch_ = 0;
};

}  // namespace

void merge_runs(std::vector<AssembledLine>& runs) {
  // The scan takes the first qualifying ordered pair (a, b): the smallest a,
  // then the smallest b. Rows below the current one hold no qualifying pair
  // except pairs with a run that just grew; those are checked right after
  // each merge, so every row is scanned again only when its run changes.
  std::size_t n = runs.size();
  std::vector<char> live(n, 1);
  RunGrid grid(runs);
  // Smallest j with runs_qualify(m, j) (row scan of m).
  auto first_in_row = [&](std::size_t m) {
    std::size_t best = n;
    grid.near(runs[m], live, [&](std::size_t j) {
      if (j == m || j >= best) return;
      if (runs_qualify(runs[m], runs[j])) best = j;
    });
    return best;
  };
  // Smallest j < m with runs_qualify(j, m): an earlier row that now pairs with m.
  auto first_earlier_row = [&](std::size_t m) {
    std::size_t best = n;
    grid.near(runs[m], live, [&](std::size_t j) {
      if (j >= m || j >= best) return;
      if (runs_qualify(runs[j], runs[m])) best = j;
    });
    return best;
  };
  std::size_t row = 0;
  while (row < n) {
    if (!live[row]) {
      ++row;
      continue;
    }
    std::size_t partner = first_in_row(row);
    if (partner == n) {
      ++row;
      continue;
    }
    merge_run_into(runs[row], runs[partner]);
    live[partner] = 0;
    std::size_t grown = row;
    grid.insert(grown);
    for (;;) {
      std::size_t earlier = first_earlier_row(grown);
      if (earlier == n) break;
      merge_run_into(runs[earlier], runs[grown]);
      live[grown] = 0;
      grown = earlier;
      grid.insert(grown);
    }
    row = grown;
  }
  std::vector<AssembledLine> kept;
  kept.reserve(n);
  for (std::size_t i = 0; i < n; ++i)
    if (live[i]) kept.push_back(std::move(runs[i]));
  runs = std::move(kept);
}

// ---------------------------------------------------------------- assembly

namespace {

struct Block {
  std::vector<std::size_t> runs;
  TextBox box;
};

struct Dsu {
  std::vector<std::size_t> parent;
  explicit Dsu(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
  std::size_t find(std::size_t x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  }
};

// Glyph order of one line (positions in the kept list) and its forced breaks.
void order_line(const std::vector<const TextChar*>& kept, const AssembledLine& line,
                std::vector<std::uint64_t>& order, std::vector<char>& forced) {
  CharRefs refs{&kept};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;
  ranges.emplace_back(line.start, line.end);
  ranges.insert(ranges.end(), line.extra.begin(), line.extra.end());
  std::vector<std::uint64_t> thin;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> real;
  for (auto [s, e] : ranges) {
    bool all_thin = true;
    for (auto p = s; p < e; ++p) {
      const TextBox& b = kept[p]->box;
      if (!(b.x1 - b.x0 <= 0.05f * height_of(b))) all_thin = false;
    }
    if (all_thin) {
      for (auto p = s; p < e; ++p) thin.push_back(p);
    } else {
      real.emplace_back(s, e);
    }
  }
  std::vector<std::uint64_t> base;
  std::vector<std::uint64_t> breaks;
  if (real.size() < 2) {
    for (auto [s, e] : real)
      for (auto p = s; p < e; ++p) base.push_back(p);
    sort_char_left_then_position(refs, base);
  } else {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> tagged;
    for (std::uint64_t r = 0; r < real.size(); ++r)
      for (auto p = real[r].first; p < real[r].second; ++p) tagged.emplace_back(p, r);
    sort_tagged_char_left(refs, tagged);
    Dsu sets(real.size());
    bool united = false;
    std::uint64_t budget = kOverlapBudgetPerGlyph * tagged.size();
    bool exhausted = false;
    for (std::size_t i = 0; i < tagged.size() && !exhausted; ++i) {
      const TextBox& g = kept[tagged[i].first]->box;
      for (std::size_t j = i + 1; j < tagged.size(); ++j) {
        const TextBox& h = kept[tagged[j].first]->box;
        if (!(h.x0 < g.x1)) break;
        if (budget == 0) {
          exhausted = true;
          break;
        }
        --budget;
        auto sg = sets.find(tagged[i].second), sh = sets.find(tagged[j].second);
        if (sg == sh) continue;
        if (std::min(g.x1, h.x1) - h.x0 > 0.25f * std::min(height_of(g), height_of(h))) {
          sets.parent[sg] = sh;
          united = true;
        }
      }
    }
    if (exhausted) {
      for (std::size_t r = 0; r < real.size(); ++r) sets.parent[r] = 0;
      united = real.size() > 1;
    }
    if (!united) {
      for (auto& t : tagged) base.push_back(t.first);
    } else {
      std::unordered_map<std::size_t, std::vector<std::uint64_t>> members;
      std::vector<std::size_t> roots;
      for (std::size_t r = 0; r < real.size(); ++r) {
        auto root = sets.find(r);
        if (!members.count(root)) roots.push_back(root);
        members[root].push_back(r);
      }
      std::vector<LinePiece> pieces;
      std::vector<std::vector<std::uint64_t>> piece_glyphs;
      std::vector<std::vector<char>> piece_breaks;
      for (auto root : roots) {
        const auto& rs = members[root];
        if (rs.size() == 1) {
          for (auto p = real[rs[0]].first; p < real[rs[0]].second; ++p) {
            pieces.push_back({piece_glyphs.size(), 0, p, refs.x0(p)});
            piece_glyphs.push_back({p});
            piece_breaks.push_back({0});
          }
          continue;
        }
        std::vector<SegmentSpan> spans;
        for (auto r : rs) {
          SegmentSpan sp{real[r].first, real[r].second, real[r].first, real[r].first, kInf, -kInf};
          for (auto p = sp.from; p < sp.to; ++p) {
            if (total_less(refs.x0(p), sp.least_left)) sp.least_left = refs.x0(p);
            sp.greatest_right = fmax_keep(sp.greatest_right, kept[p]->box.x1);
          }
          spans.push_back(sp);
        }
        sort_spans_left(spans);
        std::vector<std::uint64_t> glyphs;
        std::vector<char> brk;
        float right = -kInf;
        std::uint64_t tie = std::numeric_limits<std::uint64_t>::max();
        for (const auto& sp : spans) {
          std::vector<std::uint64_t> ps;
          for (auto p = sp.from; p < sp.to; ++p) ps.push_back(p);
          sort_char_left_then_position(refs, ps);
          for (std::size_t k = 0; k < ps.size(); ++k) {
            glyphs.push_back(ps[k]);
            brk.push_back(k == 0 && right - 0.5f * line.height > sp.least_left);
          }
          right = fmax_keep(right, sp.greatest_right);
          tie = std::min(tie, sp.segment_start);
        }
        pieces.push_back({piece_glyphs.size(), 0, tie, spans.front().least_left});
        piece_glyphs.push_back(std::move(glyphs));
        piece_breaks.push_back(std::move(brk));
      }
      sort_pieces_left(pieces);
      for (const auto& pc : pieces) {
        const auto& gl = piece_glyphs[pc.from];
        const auto& br = piece_breaks[pc.from];
        for (std::size_t k = 0; k < gl.size(); ++k) {
          base.push_back(gl[k]);
          if (br[k]) breaks.push_back(gl[k]);
        }
      }
    }
  }
  sort_char_left(refs, thin);
  std::size_t at = 0;
  for (auto t : thin) {
    while (at < base.size() && refs.x0(base[at]) <= refs.x0(t)) order.push_back(base[at++]);
    order.push_back(t);
  }
  while (at < base.size()) order.push_back(base[at++]);
  forced.assign(order.size(), 0);
  if (!breaks.empty()) {
    std::sort(breaks.begin(), breaks.end());
    for (std::size_t k = 0; k < order.size(); ++k)
      forced[k] = std::binary_search(breaks.begin(), breaks.end(), order[k]);
  }

  // A combining mark (or a glyph whose text starts with one, such as a
  // subscript consonant) belongs to the glyph drawn just before it, wherever
  // its offset puts its box: sorted by its own left edge it could land on
  // the neighbouring letter. Marks drawn apart from any letter (a range that
  // starts with marks) keep their place by position.
  std::vector<std::uint64_t> attached;
  for (auto [s, e] : ranges) {
    bool chain = false;  // the glyph before is a letter or a mark behind one
    for (auto p = s; p < e; ++p) {
      const bool mark = starts_with_combining_mark(kept[p]->text);
      if (mark && chain) attached.push_back(p);
      if (!mark) chain = true;
    }
  }
  if (attached.empty()) return;
  std::sort(attached.begin(), attached.end());
  auto is_attached = [&](std::uint64_t p) { return std::binary_search(attached.begin(), attached.end(), p); };
  std::vector<std::uint64_t> moved;
  std::vector<char> moved_forced;
  moved.reserve(order.size());
  moved_forced.reserve(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (is_attached(order[k])) continue;
    moved.push_back(order[k]);
    moved_forced.push_back(forced[k]);
    for (auto p = order[k] + 1; is_attached(p); ++p) {
      moved.push_back(p);
      moved_forced.push_back(0);
    }
  }
  order = std::move(moved);
  forced = std::move(moved_forced);
}

}  // namespace

LineAssembly assemble_text_lines(const std::vector<const TextChar*>& entries,
                                 const std::vector<std::optional<SpaceMetrics>>& metrics) {
  LineAssembly out;
  if (entries.empty()) return out;

  // 1. Duplicate glyphs drawn a second time over the first (fake bold).
  std::vector<std::uint64_t> kept_index;
  std::vector<char> dropped(entries.size(), 0);
  for (std::size_t e = 0; e < entries.size(); ++e) {
    const TextChar& g = *entries[e];
    if (e > 0 && !only_white_space(g.text)) {
      float h = height_of(g.box), w = g.box.x1 - g.box.x0;
      float ytol = 0.2f * h;
      float xtol = w > 0.05f * h ? std::min(0.2f * h, 0.5f * w) : 0.2f * h;
      for (std::size_t back = 1; back <= kDuplicateLookBack && back <= e; ++back) {
        std::size_t o = e - back;
        if (dropped[o]) continue;
        const TextChar& p = *entries[o];
        if (p.text == g.text && std::fabs(p.box.x0 - g.box.x0) < xtol &&
            std::fabs(p.box.y0 - g.box.y0) < ytol) {
          dropped[e] = 1;
          break;
        }
      }
    }
    if (!dropped[e]) kept_index.push_back(e);
  }
  std::vector<const TextChar*> kept;
  kept.reserve(kept_index.size());
  for (auto e : kept_index) kept.push_back(entries[e]);
  const std::size_t n = kept.size();

  auto same_glyph = [&](std::size_t a, std::size_t b) {
    const TextChar& x = *kept[a];
    const TextChar& y = *kept[b];
    float tol = 0.2f * height_of(y.box);
    return x.text == y.text && std::fabs(x.box.x0 - y.box.x0) < tol &&
           std::fabs(x.box.y0 - y.box.y0) < tol;
  };

  // 2. Runs along a baseline.
  std::vector<AssembledLine> runs;
  float w_run = 0;
  auto start_run = [&](std::size_t p) {
    AssembledLine r;
    r.start = p;
    r.end = p + 1;
    r.box = kept[p]->box;
    r.height = height_of(kept[p]->box);
    runs.push_back(r);
    w_run = 0;
  };
  for (std::size_t p = 0; p < n; ++p) {
    if (p == 0) {
      start_run(p);
      continue;
    }
    AssembledLine& run = runs.back();
    const TextBox& g = kept[p]->box;
    const TextBox& prev = kept[run.end - 1]->box;
    float m = std::min(height_of(prev), height_of(g));
    bool joins = g.x0 - prev.x1 < 3 * m &&
                 std::fabs((g.y0 + g.y1) / 2 - (prev.y0 + prev.y1) / 2) < 0.5f * m &&
                 g.x0 > prev.x0 - 2 * m;
    if (joins) {
      const TextBox& first = kept[run.start]->box;
      if (std::isfinite(w_run) && w_run > height_of(first) && p + 2 < n && run.start + 2 < n &&
          same_glyph(run.start, p) && same_glyph(run.start + 1, p + 1) &&
          same_glyph(run.start + 2, p + 2))
        joins = false;
    }
    if (!joins) {
      start_run(p);
      continue;
    }
    run.end = p + 1;
    union_into(run.box, g);
    run.height = std::max(run.height, height_of(g));
    const TextBox& first = kept[run.start]->box;
    w_run = fmax_keep(w_run, fmax_keep(std::fabs(g.x0 - first.x0), std::fabs(g.x1 - first.x0)));
  }

  // 3. Duplicate runs.
  {
    RunProbeState st;
    st.chars = &kept;
    std::vector<AssembledLine> survivors;
    for (auto& r : runs) {
      if (r.end - r.start < 2) {
        survivors.push_back(r);
        continue;
      }
      const TextBox& f = kept[r.start]->box;
      double c = 0.2 * static_cast<double>(r.height);
      RunIndexKey key{run_text_hash(kept, r.start, r.end), saturating_cell(f.x0 / c),
                      saturating_cell(f.y0 / c)};
      st.budget = kDuplicateRunBudget;
      bool dup = false;
      for (int dx = -1; dx <= 1 && !dup; ++dx)
        for (int dy = -1; dy <= 1 && !dup; ++dy)
          dup = find_duplicate_run(st, {r.start, r.end}, key, dx, dy);
      if (dup) continue;
      std::uint64_t id = st.runs.size();
      st.runs.emplace_back(r.start, r.end);
      auto it = st.index.find(key);
      st.chain.push_back(it == st.index.end() ? kNoRun : it->second);
      st.index[key] = id;
      survivors.push_back(r);
    }
    runs = std::move(survivors);
  }
  for (auto& r : runs)
    for (auto p = r.start; p < r.end && !r.rtl; ++p) r.rtl = has_rtl_char(kept[p]->text);

  // 4. Runs on one line merge.
  merge_runs(runs);

  // 5. Blocks. Runs come by their top edge, so a block whose last run ends
  // more than 1.1 of the tallest height above the current run can take no
  // later run either; it leaves the active list, which keeps creation order.
  std::vector<std::uint64_t> by_top(runs.size());
  std::iota(by_top.begin(), by_top.end(), 0);
  sort_line_tops(runs, by_top);
  float tallest = 0.1f;
  for (const auto& r : runs) tallest = fmax_keep(tallest, r.height);
  std::vector<Block> blocks;
  std::vector<std::size_t> active;
  for (auto ri : by_top) {
    const AssembledLine& r = runs[ri];
    bool placed = false;
    std::size_t keep = 0;
    for (std::size_t k = 0; k < active.size(); ++k) {
      Block& b = blocks[active[k]];
      const AssembledLine& last = runs[b.runs.back()];
      float d = r.box.y0 - last.box.y1;
      if (!placed && d > -0.5f * last.height && d < 1.1f * std::max(last.height, r.height)) {
        float rw = r.box.x1 - r.box.x0, bw = b.box.x1 - b.box.x0;
        float ov = std::min(r.box.x1, b.box.x1) - std::max(r.box.x0, b.box.x0);
        if (ov > 0.3f * std::max(std::min(rw, bw), 1.0f) && std::fabs(last.height / r.height - 1.0f) < 0.6f) {
          b.runs.push_back(ri);
          union_into(b.box, r.box);
          placed = true;
        }
      }
      const AssembledLine& now_last = runs[b.runs.back()];
      bool retired = std::isfinite(r.box.y0) && std::isfinite(now_last.box.y1) &&
                     r.box.y0 - now_last.box.y1 >= 1.1f * std::max(now_last.height, tallest);
      if (!retired) active[keep++] = active[k];
    }
    active.resize(keep);
    if (!placed) {
      active.push_back(blocks.size());
      blocks.push_back({{ri}, r.box});
    }
  }

  // 6. Reading direction of the group.
  std::size_t ltr = 0, rtl = 0;
  for (const auto* c : kept)
    for (char32_t cp : utf8_code_points(c->text)) {
      auto d = strong_direction(cp);
      if (d == StrongDir::Ltr) ++ltr;
      if (d == StrongDir::Rtl) ++rtl;
    }
  const bool group_rtl = rtl > ltr;

  // 7. Block order: the topmost block, or a block beside it where reading
  // starts. Remaining blocks are kept by top edge, so only blocks that start
  // above the topmost block's bottom are looked at as neighbours.
  std::vector<std::size_t> block_order;
  {
    auto by_key = [&](std::size_t a, std::size_t b) {
      auto ka = float_total_key(blocks[a].box.y0), kb = float_total_key(blocks[b].box.y0);
      return ka != kb ? ka < kb : a < b;
    };
    std::set<std::size_t, decltype(by_key)> remaining(by_key);
    bool ordered_boxes = true;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
      remaining.insert(i);
      const TextBox& b = blocks[i].box;
      if (!(b.y1 >= b.y0) || !std::isfinite(b.y0) || !std::isfinite(b.y1)) ordered_boxes = false;
    }
    while (!remaining.empty()) {
      const std::size_t ti = *remaining.begin();
      const TextBox& t = blocks[ti].box;
      std::size_t pick = ti;
      bool have = false;
      for (auto it = remaining.begin(); it != remaining.end(); ++it) {
        const TextBox& b = blocks[*it].box;
        if (ordered_boxes && !(b.y0 < t.y1)) break;
        bool beside = group_rtl ? b.x0 >= t.x1 - 1.0f : b.x1 <= t.x0 + 1.0f;
        float vov = std::min(b.y1, t.y1) - std::max(b.y0, t.y0);
        if (!beside || !(vov > 0.5f * std::min(b.y1 - b.y0, t.y1 - t.y0))) continue;
        const TextBox& cur = blocks[pick].box;
        bool better = !have || (group_rtl ? b.x0 > cur.x0 : b.x0 < cur.x0) || (b.x0 == cur.x0 && *it < pick);
        if (better) {
          pick = *it;
          have = true;
        }
      }
      block_order.push_back(pick);
      remaining.erase(pick);
    }
  }

  // 8-11. Lines in block order, glyph order and word spaces.
  std::uint32_t line_no = 0;
  std::vector<std::uint64_t> order;
  std::vector<char> forced;
  std::vector<float> gaps;
  std::vector<std::uint64_t> previous;  // per position: the glyph its gap is measured from
  std::vector<char> mark;
  for (auto bi : block_order) {
    // The block stands for a paragraph: its letters give the direction a
    // line of mixed direction in it is read in. A block of one line leaves
    // that line to its own letters.
    std::optional<bool> paragraph_rtl;
    if (blocks[bi].runs.size() > 1) {
      std::size_t block_ltr = 0, block_rtl = 0;
      for (auto ri : blocks[bi].runs) {
        const AssembledLine& r = runs[ri];
        auto count = [&](std::uint64_t s, std::uint64_t e) {
          for (auto p = s; p < e && p < kept.size(); ++p)
            for (char32_t cp : utf8_code_points(kept[p]->text)) {
              auto d = strong_direction(cp);
              if (d == StrongDir::Ltr) ++block_ltr;
              if (d == StrongDir::Rtl) ++block_rtl;
            }
        };
        count(r.start, r.end);
        for (auto [s, e] : r.extra) count(s, e);
      }
      paragraph_rtl = block_rtl > block_ltr;
    }
    for (auto ri : blocks[bi].runs) {
      const AssembledLine& line = runs[ri];
      order.clear();
      order_line(kept, line, order, forced);
      // Gaps run from the furthest right edge so far, and combining marks
      // take no part: a mark sits over its letter wherever its box is, and
      // a glyph that overhangs the next one leaves no gap to it. With marks
      // out of the way, scripts with marks (Thai, Devanagari, Khmer...) are
      // spaced by the same rule as Latin text.
      gaps.assign(order.size(), 0.0f);
      previous.assign(order.size(), kNoGlyph);
      mark.assign(order.size(), 0);
      std::vector<float> sorted;
      {
        float right = -kInf;
        std::uint64_t last = kNoGlyph;
        for (std::size_t k = 0; k < order.size(); ++k) {
          const TextChar& c = *kept[order[k]];
          mark[k] = starts_with_combining_mark(c.text);
          if (k > 0 && !mark[k]) {
            const bool after_letter = last != kNoGlyph;
            gaps[k] = c.box.x0 - (after_letter ? right : kept[order[k - 1]]->box.x1);
            previous[k] = after_letter ? last : order[k - 1];
            sorted.push_back(gaps[k]);
          }
          if (!mark[k]) {
            right = last == kNoGlyph ? c.box.x1 : fmax_keep(right, c.box.x1);
            last = order[k];
          }
        }
      }
      std::sort(sorted.begin(), sorted.end(), total_less);
      float q = sorted.empty() ? 0.0f : std::max(sorted[sorted.size() / 3], 0.0f);
      if (std::isnan(q)) q = 0;
      float h = line.height;
      float t = std::max(q + 0.15f * h, 0.15f * h);
      for (std::size_t k = 0; k < order.size(); ++k) {
        std::uint8_t space = 0;
        if (k > 0 && !mark[k]) {
          const TextChar& P = *kept[previous[k]];
          const TextChar& N = *kept[order[k]];
          float g = gaps[k];
          // Han and kana run on without spaces; Hangul separates words like
          // Latin text.
          bool cjk_ok = !(has_unspaced_wide_char(P.text) && has_unspaced_wide_char(N.text)) || g >= 0.5f * h;
          auto metric = [&](std::uint64_t pos) -> SpaceMetrics {
            auto idx = kept_index[pos];
            if (idx < metrics.size() && metrics[idx]) return *metrics[idx];
            return {};
          };
          SpaceMetrics pm = metric(previous[k]), nm = metric(order[k]);
          bool decided;
          if ((has_rtl_char(P.text) || has_rtl_char(N.text)) && pm.space_width > 0 &&
              nm.space_width > 0)
            decided = forced[k] || g - pm.gap_allowance > 0.8f * std::min(pm.space_width, nm.space_width);
          else
            decided = forced[k] || g > t;
          space = cjk_ok && decided && !is_blank_text(P.text) && !is_blank_text(N.text);
        }
        out.order.push_back(kept_index[order[k]]);
        out.line.push_back(line_no);
        out.space_before.push_back(space);
      }
      repair_rtl_tail(kept, kept_index, order, out, paragraph_rtl);
      if (line_no != std::numeric_limits<std::uint32_t>::max()) ++line_no;
    }
  }
  return out;
}

}  // namespace kv::render
