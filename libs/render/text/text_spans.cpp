#include "render/text/text_spans.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "render/text/text_unicode.h"

namespace kv::render {
namespace {

// Work bounds of the duplicate search: record comparisons per page, and
// grid cells looked at around one span's first glyph.
constexpr std::uint64_t kDuplicateBudget = 4'194'304;
constexpr std::int64_t kMaxSpanCells = 4096;
constexpr double kGridCell = 8.0;

// Cells saturate well inside the 64-bit range, so stepping from one cell to
// the next and the width of a window never overflow.
constexpr std::int64_t kCellLimit = std::int64_t{1} << 62;

std::int64_t cell_of(double v) {
  if (std::isnan(v)) return 0;
  v = std::floor(v / kGridCell);
  if (v >= static_cast<double>(kCellLimit)) return kCellLimit;
  if (v <= -static_cast<double>(kCellLimit)) return -kCellLimit;
  return static_cast<std::int64_t>(v);
}

struct CellHash {
  std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& c) const noexcept {
    auto h = static_cast<std::uint64_t>(c.first) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(c.second);
    return static_cast<std::size_t>(h ^ (h >> 31));
  }
};

}  // namespace

std::size_t QuadHash::operator()(const std::array<float, 8>& q) const noexcept {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (float f : q) {
    h ^= std::bit_cast<std::uint32_t>(f);
    h *= 0x100000001b3ull;
  }
  return static_cast<std::size_t>(h);
}

bool QuadBitsEqual::operator()(const std::array<float, 8>& a, const std::array<float, 8>& b) const noexcept {
  for (int i = 0; i < 8; ++i)
    if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return false;
  return true;
}

void TextSink::add_glyph(GlyphRecord record) {
  if (pending_span)
    pending_span->glyphs.push_back(std::move(record));
  else
    records.push_back(std::move(record));
}

void TextSink::begin_marked_content(const std::optional<std::string>& actual_text) {
  if (marked_content_depth != std::numeric_limits<std::uint64_t>::max()) ++marked_content_depth;
  if (actual_text && !pending_span) pending_span = PendingSpan{*actual_text, marked_content_depth, {}};
}

void TextSink::end_marked_content() {
  if (pending_span && pending_span->depth == marked_content_depth) end_actual_text_span(*this);
  if (marked_content_depth > 0) --marked_content_depth;
}

std::optional<GlyphRecord> actual_text_glyph(const std::vector<GlyphRecord>& glyphs, std::string text) {
  if (glyphs.empty()) return std::nullopt;
  const GlyphRecord& first = glyphs.front();
  const double dx = first.dir[0], dy = first.dir[1];
  double amin = INFINITY, amax = -INFINITY, cmin = INFINITY, cmax = -INFINITY;
  for (const auto& g : glyphs) {
    double dot = dx * g.dir[0] + dy * g.dir[1];
    double cross = dx * g.dir[1] - dy * g.dir[0];
    if (!(dot > 0) || !(std::fabs(cross) <= static_cast<double>(0.15f))) return std::nullopt;
    for (int k = 0; k < 4; ++k) {
      double x = g.quad[2 * k], y = g.quad[2 * k + 1];
      double along = dx * x + dy * y, across = dx * y - dy * x;
      amin = std::min(amin, along);
      amax = std::max(amax, along);
      cmin = std::min(cmin, across);
      cmax = std::max(cmax, across);
    }
  }
  auto across_of = [&](int k) { return dx * first.quad[2 * k + 1] - dy * first.quad[2 * k]; };
  double h = across_of(0) - across_of(3);
  if (!std::isfinite(amin) || !std::isfinite(amax) || !std::isfinite(cmin) || !std::isfinite(cmax) ||
      cmax - cmin > 2 * std::fabs(h))
    return std::nullopt;
  double b = h >= 0 ? cmax : cmin, c = h >= 0 ? cmin : cmax;
  auto point = [&](double along, double across, int k, GlyphRecord& out) {
    out.quad[2 * k] = static_cast<float>(along * dx - across * dy);
    out.quad[2 * k + 1] = static_cast<float>(along * dy + across * dx);
  };
  GlyphRecord out;
  out.dir = first.dir;
  out.orientation = first.orientation;
  out.dir32 = first.dir32;
  out.text = std::move(text);
  point(amin, b, 0, out);
  point(amax, b, 1, out);
  point(amax, c, 2, out);
  point(amin, c, 3, out);
  float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (int k = 0; k < 4; ++k) {
    float x = out.quad[2 * k], y = out.quad[2 * k + 1];
    if (!std::isnan(x)) x0 = std::min(x0, x), x1 = std::max(x1, x);
    if (!std::isnan(y)) y0 = std::min(y0, y), y1 = std::max(y1, y);
  }
  out.box = {x0, y0, x1, y1};
  return out;
}

bool merge_glyph_records(std::vector<GlyphRecord>& records, const std::vector<std::int64_t>& indices,
                         const std::string& text) {
  auto inside = [&](std::int64_t i) { return i >= 0 && static_cast<std::size_t>(i) < records.size(); };
  if (indices.empty()) return false;
  if (indices.size() == 1) {
    if (!inside(indices[0])) return false;
    records[static_cast<std::size_t>(indices[0])].text = text;
    return true;
  }
  std::vector<GlyphRecord> copies;
  for (auto i : indices)
    if (inside(i)) copies.push_back(records[static_cast<std::size_t>(i)]);
  if (copies.empty() || !inside(indices[0])) return false;
  const double dx = copies[0].dir[0], dy = copies[0].dir[1];
  double h = 0, amin = INFINITY, amax = -INFINITY, cmin = INFINITY, cmax = -INFINITY;
  for (const auto& g : copies) {
    double lo = INFINITY, hi = -INFINITY;
    for (int k = 0; k < 4; ++k) {
      double x = g.quad[2 * k], y = g.quad[2 * k + 1];
      double along = x * dx + y * dy, across = y * dx - x * dy;
      lo = std::min(lo, across);
      hi = std::max(hi, across);
      amin = std::min(amin, along);
      amax = std::max(amax, along);
    }
    h = std::max(h, hi - lo);
    cmin = std::min(cmin, lo);
    cmax = std::max(cmax, hi);
  }
  if (!(h > 0 && amax - amin <= 3 * h && cmax - cmin <= 3 * h)) return false;
  auto built = actual_text_glyph(copies, text);
  if (!built) return false;
  for (auto i : indices)
    if (inside(i)) records[static_cast<std::size_t>(i)].text.clear();
  records[static_cast<std::size_t>(indices[0])] = std::move(*built);
  return true;
}

void end_actual_text_span(TextSink& sink) {
  if (!sink.pending_span) return;
  PendingSpan span = std::move(*sink.pending_span);
  sink.pending_span.reset();
  auto replacement = actual_text_glyph(span.glyphs, span.text);
  if (!replacement) {
    for (auto& g : span.glyphs)
      if (has_visible_code_point(g.text)) sink.records.push_back(std::move(g));
    return;
  }
  ActualTextSpan record;
  for (const auto& g : span.glyphs)
    if (has_visible_code_point(g.text)) record.source_glyphs.emplace_back(g.text, g.box);
  if (has_visible_code_point(span.text)) {
    record.replaced = true;
    record.glyph_index = sink.records.size();
    sink.records.push_back(std::move(*replacement));
  }
  record.text = std::move(span.text);
  sink.actual_text_spans.push_back(std::move(record));
}

void actual_text_duplicates(TextSink& sink) {
  auto& records = sink.records;
  const std::size_t n = records.size();
  std::vector<char> claimed(n, 0);
  for (const auto& s : sink.actual_text_spans)
    if (s.replaced && s.glyph_index < n) claimed[s.glyph_index] = 1;
  std::unordered_map<std::pair<std::int64_t, std::int64_t>, std::vector<std::size_t>, CellHash> cells;
  for (std::size_t i = 0; i < n; ++i)
    if (!claimed[i]) cells[{cell_of(records[i].box.x0), cell_of(records[i].box.y0)}].push_back(i);

  struct Match {
    std::size_t start, end, span;
  };
  std::vector<Match> matches;
  std::uint64_t budget = kDuplicateBudget;
  bool stop = false;
  for (std::size_t s = 0; s < sink.actual_text_spans.size() && !stop; ++s) {
    const auto& src = sink.actual_text_spans[s].source_glyphs;
    if (src.empty()) continue;
    const TextBox& g = src.front().second;
    double m = 0.2 * std::max(static_cast<double>(g.y1 - g.y0), 0.1);
    auto cx0 = cell_of(g.x0 - m), cx1 = cell_of(g.x0 + m);
    auto cy0 = cell_of(g.y0 - m), cy1 = cell_of(g.y0 + m);
    double span_cells = (static_cast<double>(cx1) - cx0 + 1) * (static_cast<double>(cy1) - cy0 + 1);
    if (!(span_cells <= kMaxSpanCells)) continue;
    const std::size_t k = src.size();
    for (auto x = cx0; x <= cx1 && !stop; ++x) {
      for (auto y = cy0; y <= cy1 && !stop; ++y) {
        if (budget == 0) {
          stop = true;
          break;
        }
        --budget;
        auto it = cells.find({x, y});
        if (it == cells.end()) continue;
        for (auto r : it->second) {
          if (budget <= 2 * k) {
            stop = true;
            break;
          }
          budget -= 2 * k + 1;
          if (r + k > n) continue;
          bool free = true;
          for (std::size_t i = r; i < r + k && free; ++i) free = !claimed[i];
          if (!free) continue;
          bool same = true;
          for (std::size_t i = 0; i < k && same; ++i) {
            const GlyphRecord& rec = records[r + i];
            const auto& [text, box] = src[i];
            double mi = 0.2 * std::max(static_cast<double>(box.y1 - box.y0), 0.1);
            same = rec.text == text && std::fabs(static_cast<double>(rec.box.x0) - box.x0) < mi &&
                   std::fabs(static_cast<double>(rec.box.y0) - box.y0) < mi;
          }
          if (!same) continue;
          for (std::size_t i = r; i < r + k; ++i) claimed[i] = 1;
          matches.push_back({r, r + k, s});
        }
      }
    }
  }
  if (matches.empty()) return;
  std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) { return a.start < b.start; });
  std::vector<GlyphRecord> rebuilt;
  rebuilt.reserve(n);
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < n;) {
    if (cursor < matches.size() && matches[cursor].start == i) {
      const Match& m = matches[cursor++];
      std::string text = m.span < sink.actual_text_spans.size() ? sink.actual_text_spans[m.span].text : "";
      bool printable = false;
      for (char32_t c : utf8_code_points(text))
        if (c >= 0x20 && !(c >= 0x7F && c <= 0x9F)) printable = true;
      if (printable) {
        std::vector<GlyphRecord> run(records.begin() + static_cast<std::ptrdiff_t>(m.start),
                                     records.begin() + static_cast<std::ptrdiff_t>(m.end));
        if (auto built = actual_text_glyph(run, text))
          rebuilt.push_back(std::move(*built));
        else
          for (auto& r : run) rebuilt.push_back(std::move(r));
      }
      i = std::max(m.end, i + 1);
    } else {
      rebuilt.push_back(std::move(records[i]));
      ++i;
    }
  }
  records = std::move(rebuilt);
}

}  // namespace kv::render
